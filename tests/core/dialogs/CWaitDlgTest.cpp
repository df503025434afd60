/*
 * Drives the wait and info dialogs without a screen and reads their state back from control texts,
 * bar positions and printed lines. HooksProbe stands between a test and its dialog: it collects
 * what the dialog prints and hands it the interrupt requests that the test has queued. The last
 * two tests do without the probe and raise real signals, so there the dialog's own signal handlers
 * are at work. Progress is tested through StepIt, which follows the threshold given to SetStep,
 * and through SetPos, which takes its minimum move with each call.
 */
#include "core/dialogs/CWaitDlg.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "core/dialogs/CInfoDlg.h"
#include "support/TempDir.h"

namespace zelkor {
namespace {

// Captures the printed lines and serves injected interrupt requests.
struct HooksProbe {
  std::vector<std::string> lines;
  int pendingInterrupts = 0;

  // The callbacks hold this probe by address, so it must outlive the dialogs made with them. The
  // tests declare the probe before the dialog for that reason.
  HeadlessDialogHooks Hooks() {
    HeadlessDialogHooks hooks;
    hooks.printLine = [this](std::string_view line) { lines.emplace_back(line); };
    // Hands out one request per call and counts down, so a test can tell from pendingInterrupts
    // whether a dialog took the request.
    hooks.takeInterrupt = [this] {
      if (pendingInterrupts == 0)
        return false;
      --pendingInterrupts;
      return true;
    };
    // With real signals left alone, an interrupt can come only from pendingInterrupts.
    hooks.catchSignals = false;
    return hooks;
  }
};

struct LabelCase {
  const char* name;
  int32_t low;
  int32_t high;
  int32_t step;
  int32_t threshold;
  int stepCount;
  std::vector<std::string> labels; // every label shown, in order
};

std::vector<std::string> PercentLabels(std::initializer_list<int> percents) {
  std::vector<std::string> labels;
  for (int percent : percents)
    labels.push_back(std::to_string(percent) + " %");
  return labels;
}

std::vector<std::string> EveryThirdFrom2To98() {
  std::vector<std::string> labels;
  for (int percent = 2; percent <= 98; percent += 3)
    labels.push_back(std::to_string(percent) + " %");
  return labels;
}

TEST(CWaitDlgTest, StepItShowsThePercentOnlyWhenItMovesByTheThreshold) {
  // The expected labels count from -1, not from 0: with threshold 3 the first one is 2 %, with
  // threshold 10 it is 9 %, and with threshold 1 an empty range still shows its 0 %. Past the end,
  // position 12 of 10 is 120 % and shows as 20. In the last case 30000000 * 100 is 3000000000,
  // above the int32_t maximum of 2147483647, so the percent needs wider arithmetic.
  const LabelCase cases[] = {
      // The 100 at the end moved by 2 only: not shown.
      {"threshold 3 over 0..200", 0, 200, 1, 3, 200, EveryThirdFrom2To98()},
      {"threshold 10 over 0..100", 0, 100, 1, 10, 100, PercentLabels({9, 19, 29, 39, 49, 59, 69, 79, 89, 99})},
      {"steps larger than the threshold reach 100", 0, 100, 25, 3, 4, PercentLabels({25, 50, 75, 100})},
      // Past the end the shown value wraps round 100.
      {"past the high end", 0, 10, 3, 3, 5, PercentLabels({30, 60, 90, 20, 50})},
      {"empty range shows 0", 5, 5, 1, 1, 3, PercentLabels({0})},
      {"range beyond 32-bit percent arithmetic", 0, 30000000, 15000000, 3, 2, PercentLabels({50, 100})},
  };
  for (const LabelCase& test : cases) {
    SCOPED_TRACE(test.name);
    HooksProbe probe;
    CWaitDlg dialog(kWaitDlgTemplate, 0, probe.Hooks());
    ASSERT_TRUE(dialog.CreateModeless(nullptr));
    dialog.SetRange(test.low, test.high);
    dialog.SetStep(test.step, test.threshold);
    std::vector<std::string> shown;
    for (int i = 0; i < test.stepCount; ++i) {
      dialog.StepIt();
      std::string label = dialog.GetControlText(CWaitDlg::kPercentControl);
      // The label is read after each step but changes less often, so repeats are dropped. "Init"
      // is what the control holds until a first percent is shown.
      if (label != "Init" && (shown.empty() || shown.back() != label))
        shown.push_back(label);
    }
    EXPECT_EQ(shown, test.labels);
  }
}

TEST(CWaitDlgTest, SetPosSkipsMovesSmallerThanTheMinimumOnceAPercentIsShown) {
  HooksProbe probe;
  CWaitDlg dialog(kWaitDlgTemplate, 0, probe.Hooks());
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  dialog.SetRange(0, 200);
  struct Move {
    int32_t pos;
    // Measured in percent, not in positions: from 50 to 54 is 4 positions but 2 percent in a range
    // of 200. With -1 a move goes through even to the same position.
    int32_t minMove;
    // The bar position in percent before the move, or 0 when the move is skipped. The first row
    // also returns 0, because the bar really stood there.
    int32_t returned;
    int32_t posAfter;
    const char* label;
  };
  const Move moves[] = {
      {2, 50, 0, 2, "1 %"},                                  // nothing shown yet: the minimum does not apply
      {50, -1, 1, 50, "25 %"},                               // returns the previous bar position
      {54, 3, 0, 50, "25 %"},                                // 27 is only 2 away: skipped
      {60, 3, 25, 60, "30 %"},     {60, -1, 30, 60, "30 %"}, // same percent again: label unchanged
      {200, -1, 30, 200, "100 %"},
  };
  for (const Move& move : moves) {
    SCOPED_TRACE(move.pos);
    EXPECT_EQ(dialog.SetPos(move.pos, move.minMove), move.returned);
    EXPECT_EQ(dialog.GetPos(), move.posAfter);
    EXPECT_EQ(dialog.GetControlText(CWaitDlg::kPercentControl), move.label);
  }
}

TEST(CWaitDlgTest, StepToTheEndThenSetPosShowsOneHundred) {
  HooksProbe probe;
  CWaitDlg dialog(kWaitDlgTemplate, 0, probe.Hooks());
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  dialog.SetRange(0, 200);
  dialog.SetStep(1, 3);
  dialog.SetMessageText("Retrieving 'Age' data");
  for (int i = 0; i < 200; ++i)
    dialog.StepIt();
  // The bar follows the steps to the end while the label stops at 98, since 100 is less than the
  // threshold of 3 away. A final SetPos is what brings the label to 100.
  EXPECT_EQ(dialog.GetBarPos(CWaitDlg::kBarControl), 100);
  EXPECT_EQ(dialog.GetControlText(CWaitDlg::kPercentControl), "98 %");
  dialog.SetPos(200);
  EXPECT_EQ(dialog.GetControlText(CWaitDlg::kPercentControl), "100 %");
  ASSERT_FALSE(probe.lines.empty());
  EXPECT_EQ(probe.lines.front(), "Retrieving 'Age' data");
  // A line is printed when the shown percent changes, not at each step, so 200 steps add 33 lines.
  EXPECT_EQ(probe.lines[1], "Retrieving 'Age' data 2 %");
  EXPECT_EQ(probe.lines.back(), "Retrieving 'Age' data 100 %");
  EXPECT_EQ(probe.lines.size(), 1u + 33u + 1u); // message, 2..98 by 3, 100
}

TEST(CWaitDlgTest, CancelIsReportedOncePerPressAndOnlyWhenAllowed) {
  HooksProbe probe;
  CWaitDlg wait(kWaitDlgTemplate, 0, probe.Hooks());
  CInfoDlg info(kInfoDlgTemplate, 0, probe.Hooks());
  ASSERT_TRUE(wait.CreateModeless(nullptr));
  ASSERT_TRUE(info.CreateModeless(nullptr));
  // Without cancelling the wait dialog hides its button, the other disables it.
  EXPECT_FALSE(wait.IsControlVisible(kCancelControl));
  EXPECT_TRUE(info.IsControlVisible(kCancelControl));
  EXPECT_FALSE(info.IsControlEnabled(kCancelControl));
  probe.pendingInterrupts = 1;
  EXPECT_FALSE(wait.CheckCancel());
  EXPECT_EQ(probe.pendingInterrupts, 1) << "a window that cannot cancel leaves the request";
  // The refused request is still queued. Left there, it would make the first CheckCancel after
  // AllowCancel(true) return true in the loop below.
  probe.pendingInterrupts = 0;

  for (CBaseDialog* dialog : {static_cast<CBaseDialog*>(&wait), static_cast<CBaseDialog*>(&info)}) {
    dialog->AllowCancel(true);
    EXPECT_FALSE(dialog->CheckCancel());
    EXPECT_TRUE(dialog->IsControlEnabled(kCancelControl));
    dialog->OnCancel();
    // The first call takes the press and clears it, so a caller that polls must act on the true it
    // gets.
    EXPECT_TRUE(dialog->CheckCancel());
    EXPECT_FALSE(dialog->CheckCancel());
    EXPECT_TRUE(dialog->IsWindow()) << "Cancel does not close the dialog";
  }
  // An interrupt request is taken by the next pump as a press of Cancel.
  probe.pendingInterrupts = 1;
  EXPECT_TRUE(info.CheckCancel());
  EXPECT_EQ(probe.pendingInterrupts, 0);
  EXPECT_FALSE(info.CheckCancel());
}

TEST(CWaitDlgTest, OwnerIsDisabledWhileTheDialogLivesAndAfterAFailedCreation) {
  HooksProbe probe;
  CInfoDlg owner(kInfoDlgTemplate, 0, probe.Hooks());
  ASSERT_TRUE(owner.CreateModeless(nullptr));
  {
    CWaitDlg dialog(kWaitDlgTemplate, 0, probe.Hooks());
    ASSERT_TRUE(dialog.CreateModeless(&owner));
    EXPECT_FALSE(owner.IsWindowEnabled());
    // Destroying the window gives the owner back at once, and the same dialog object can then be
    // created again.
    dialog.DestroyWindow();
    EXPECT_TRUE(owner.IsWindowEnabled());
    // This window is still open when the block ends, so the destructor has to release the owner.
    ASSERT_TRUE(dialog.CreateModeless(&owner));
    EXPECT_FALSE(owner.IsWindowEnabled());
  }
  EXPECT_TRUE(owner.IsWindowEnabled()) << "the destructor re-enables the owner";

  // An owner disabled by someone else stays disabled.
  owner.EnableWindow(false);
  {
    CWaitDlg dialog(kWaitDlgTemplate, 0, probe.Hooks());
    ASSERT_TRUE(dialog.CreateModeless(&owner));
  }
  EXPECT_FALSE(owner.IsWindowEnabled());
  // Enabled again by hand, so the check after the failed creation below can tell whether the owner
  // was given back.
  owner.EnableWindow(true);

  test::TempDir dir;
  std::filesystem::path previous = std::filesystem::current_path();
  // The failure is logged to _AppLog.dat in the current directory, so the test moves into a
  // temporary folder for the call and goes back before it checks anything.
  std::filesystem::current_path(dir.Path());
  CWaitDlg broken(4242, 0, probe.Hooks());
  bool created = broken.CreateModeless(&owner);
  std::filesystem::current_path(previous);
  EXPECT_FALSE(created);
  EXPECT_FALSE(broken.IsWindow());
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_NE(test::ReadFileText(dir.Path() / "_AppLog.dat").find("4242"), std::string::npos);
}

TEST(CWaitDlgTest, MessagesAndControlSettersSkipWhatDoesNotExist) {
  HooksProbe probe;
  CInfoDlg dialog(kInfoDlgTemplate, 30227, probe.Hooks());
  dialog.SetMessageText("not shown"); // no window yet: nothing kept, nothing printed
  EXPECT_TRUE(probe.lines.empty());
  // The text set before creation is not replayed: the message control starts with the dialog's own
  // question.
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  EXPECT_EQ(dialog.GetControlText(40974), "Do you really want to interrupt generation?");
  dialog.SetMessageTextId(1); // no such text: the control is emptied
  EXPECT_EQ(dialog.GetControlText(40974), "");
  SetDlgItemNumber(dialog, 40974, -12);
  EXPECT_EQ(dialog.GetControlText(40974), "-12");
  // Setting the text of an absent control is a no-op: it neither fails nor adds the control.
  SetDlgItemTextIfExists(dialog, 9999, "x");
  EXPECT_FALSE(dialog.HasControl(9999));
}

using SignalHandler = void (*)(int);

// A null new action makes sigaction report the current one without changing it.
SignalHandler CurrentHandler(int signal) {
  struct sigaction action {};
  sigaction(signal, nullptr, &action);
  return action.sa_handler;
}

TEST(CWaitDlgTest, CancellableWindowTurnsSignalsIntoCancel) {
  HeadlessDialogHooks hooks;
  hooks.printLine = [](std::string_view) {};
  // Whatever the test runner set (a background job ignores SIGINT) comes back.
  const SignalHandler before[] = {CurrentHandler(SIGINT), CurrentHandler(SIGTERM)};
  {
    CWaitDlg dialog(kWaitDlgTemplate, 0, hooks);
    dialog.AllowCancel(true);
    ASSERT_TRUE(dialog.CreateModeless(nullptr));
    for (int signal : {SIGINT, SIGTERM}) {
      SCOPED_TRACE(signal);
      // raise returns after the handler has run, so the request is already pending when
      // CheckCancel looks for it. Under the default action the signal would end the test program
      // here.
      std::raise(signal);
      EXPECT_TRUE(dialog.CheckCancel());
      EXPECT_FALSE(dialog.CheckCancel());
    }
  }
  EXPECT_EQ(CurrentHandler(SIGINT), before[0]);
  EXPECT_EQ(CurrentHandler(SIGTERM), before[1]);
  {
    // AllowCancel was not called, so creating the window leaves the signal handlers as they were.
    CWaitDlg noCancel(kWaitDlgTemplate, 0, hooks);
    ASSERT_TRUE(noCancel.CreateModeless(nullptr));
    EXPECT_EQ(CurrentHandler(SIGINT), before[0]);
  }
}

// EXPECT_EXIT runs each block in a child process and checks how it died. If the signal were
// swallowed, the block would reach exit(0) and the test would fail; exit(3) marks a dialog that
// could not be created.
TEST(CWaitDlgDeathTest, UnheededSignalsStillStopTheProgram) {
  HeadlessDialogHooks hooks;
  hooks.printLine = [](std::string_view) {};
  // Returns the dialog by unique_ptr so that a block can end the window at a chosen moment. In the
  // second block reset() does so while SIGTERM is still waiting, and the signal must then take its
  // usual effect.
  auto openCancellable = [&hooks] {
    auto dialog = std::make_unique<CWaitDlg>(kWaitDlgTemplate, 0, hooks);
    dialog->AllowCancel(true);
    if (!dialog->CreateModeless(nullptr))
      std::exit(3);
    return dialog;
  };
  // A second signal before the first was taken.
  EXPECT_EXIT(
      {
        auto dialog = openCancellable();
        std::raise(SIGINT);
        std::raise(SIGINT);
        std::exit(0);
      },
      testing::KilledBySignal(SIGINT), "");
  // A request nobody took when the window ends.
  EXPECT_EXIT(
      {
        auto dialog = openCancellable();
        std::raise(SIGTERM);
        dialog.reset();
        std::exit(0);
      },
      testing::KilledBySignal(SIGTERM), "");
}

} // namespace
} // namespace zelkor
