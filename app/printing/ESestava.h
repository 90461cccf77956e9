// The exception a report raises when a template would make it run without end.
#pragma once

#include <stdexcept>
#include <string>

namespace rozpisky {

class ESestava : public std::runtime_error {
public:
    explicit ESestava(const std::string& message);
    ~ESestava() override;
};

} // namespace rozpisky
