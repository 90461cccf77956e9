// The exception a report raises when a template would make it run without end.
#include "ESestava.h"

namespace rozpisky {

ESestava::ESestava(const std::string& message) : std::runtime_error(message) {}

ESestava::~ESestava() = default;

} // namespace rozpisky
