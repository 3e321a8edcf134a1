#include <gtest/gtest.h>

#include "platform/user_interface.h"

namespace vantor {
namespace {

// The interface of a part nobody sees answers every question with its default.
TEST(SilentUserInterface, AnswersWithTheDefault) {
    SilentUserInterface silent;
    EXPECT_EQ(silent.message("unseen", "T", MessageIcon::Question, MessageButtons::YesNo), MessageAnswer::Yes);
    EXPECT_EQ(silent.message("unseen", "T", MessageIcon::Warning, MessageButtons::OkCancel), MessageAnswer::Ok);
}

}  // namespace
}  // namespace vantor
