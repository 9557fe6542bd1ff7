/*
 * Checks that a Result keeps its value and a failure's message apart, that a Status made without a
 * failure counts as success, and that a value which cannot be copied can be taken out.
 */
#include "platform/system/Result.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vorlix {
namespace {

Result<std::string> readName(bool ok) {
    if (!ok) return Fail("names.txt: empty");
    return std::string("Ada");
}

// A text value and a failure's message are both strings: each must land on its own side.
TEST(Result, ATextValueAndAFailureOfTextStayApart) {
    const Result<std::string> value = readName(true);
    ASSERT_TRUE(value.Ok());
    EXPECT_EQ(value.Value(), "Ada");

    const Result<std::string> failed = readName(false);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.Error(), "names.txt: empty");

    const Status done;
    EXPECT_TRUE(done.Ok());
    const Status refused = Fail("cannot write a.png: disk full");
    ASSERT_FALSE(refused.Ok());
    EXPECT_EQ(refused.Error(), "cannot write a.png: disk full");
}

TEST(Result, AValueThatOnlyMovesIsMovedOut) {
    Result<std::unique_ptr<int>> made = std::make_unique<int>(7);
    ASSERT_TRUE(made);
    // A unique_ptr cannot be copied, so the Result is turned into an rvalue for Value to give its
    // pointer away.
    const std::unique_ptr<int> taken = std::move(made).Value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 7);
}

} // namespace
} // namespace vorlix
