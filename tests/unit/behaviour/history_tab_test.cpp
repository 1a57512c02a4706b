/*
 * Checks TakeOpeningHistoryTab, which takes the call-history marks, returns the call-log tab the
 * history should open on, and clears from the marks what that tab shows. Each case builds
 * CallHistoryMarks from a Marks row and checks the tab and the marks left over. It then opens
 * again on the same marks, which must give Dialled.
 */
#include <gtest/gtest.h>

#include "dialer/history_tab.h"

namespace {

// Holds the four CallHistoryMarks flags in their order, so a case writes {answered, refused,
// unanswered, refusedByUser} as 1s and 0s and compares rows with the defaulted ==.
struct Marks {
    bool answered, refused, unanswered, refusedByUser;
    bool operator==(const Marks&) const = default;
};

CallHistoryMarks Of(const Marks& marks) {
    return {.answeredSinceHistory = marks.answered,
            .refusedSinceHistory = marks.refused,
            .unansweredIncoming = marks.unanswered,
            .refusedByUser = marks.refusedByUser};
}

Marks Of(const CallHistoryMarks& marks) {
    return {marks.answeredSinceHistory, marks.refusedSinceHistory, marks.unansweredIncoming,
            marks.refusedByUser};
}

TEST(HistoryTab, OpensOnTheTabTheLastCallsCallForAndClearsWhatItShows) {
    const struct {
        const char* what;
        Marks before;
        CallLog opensOn;
        Marks after;
    } cases[] = {
        {"answered", {1, 0, 0, 0}, CallLog::Received, {0, 0, 0, 0}},
        {"refused by the user", {0, 1, 1, 1}, CallLog::Received, {0, 0, 1, 1}},
        {"answered and refused", {1, 1, 0, 0}, CallLog::Received, {0, 0, 0, 0}},
        {"missed", {0, 0, 1, 0}, CallLog::Missed, {0, 0, 0, 0}},
        {"refused earlier, shown since", {0, 0, 1, 1}, CallLog::Dialled, {0, 0, 1, 1}},
        {"nothing new", {0, 0, 0, 0}, CallLog::Dialled, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CallHistoryMarks marks = Of(c.before);
        EXPECT_EQ(TakeOpeningHistoryTab(marks), c.opensOn);
        EXPECT_EQ(Of(marks), c.after);
        EXPECT_EQ(TakeOpeningHistoryTab(marks), CallLog::Dialled) << "a second opening";
    }
}

}  // namespace
