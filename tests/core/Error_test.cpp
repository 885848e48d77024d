#include "app/core/Error.h"

#include <gtest/gtest.h>

namespace core {
namespace {

TEST(ErrorReport, AddsAFullStopOnlyAfterCharactersAboveTheFullStop)
{
    const std::pair<const char*, const char*> cases[] = {
        {"'x' is not a valid integer value", "'x' is not a valid integer value."},
        {"Failed to Save Stream", "Failed to Save Stream."},
        {"Already ended.", "Already ended."},
        {"Cannot create file (locked)", "Cannot create file (locked)"},
        {"Wait!", "Wait!"},  // '!' comes before '.'
        {"path/", "path/."}, // '/' comes after '.'
        {"5", "5."},
        {"", ""},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(reportText(message), shown) << message;
}

} // namespace
} // namespace core
