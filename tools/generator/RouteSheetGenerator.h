// Builds the XML text of a route sheet as the head office sends it to the device, from a RouteSheetSpec.
#pragma once

#include "RouteSheetSpec.h"

#include <string>

namespace rozpisky::sample {

// The whole route-sheet XML: addresses with their packaging accounts, the route-sheet header, the documents
// with VAT rows and lines, and the packaging types. The same RouteSheetSpec (seed included) always gives the same
// bytes. Throws std::invalid_argument when a value is out of its documented range.
std::string generateRouteSheet(const RouteSheetSpec& sheet);

// Throws std::invalid_argument naming the first value of the RouteSheetSpec that is out of range.
void validateRouteSheet(const RouteSheetSpec& sheet);

} // namespace rozpisky::sample
