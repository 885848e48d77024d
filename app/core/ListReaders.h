#pragma once

// The two readers behind readListFile, each given the file from its first '{' on.

#include "app/core/ListData.h"

#include <string>
#include <string_view>

namespace core {

ListFile readRtfList(std::string_view bytes, const std::string& name);
ListFile readJsonList(std::string_view bytes, const std::string& name);

} // namespace core
