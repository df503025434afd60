/*
 * Checks the progress dialog that nested pieces of work share. A CGenerovaniInfoDlgObal normally
 * opens a level for its scope: the first one creates the dialog, an ending one marks its level
 * done or removes it, and the last user to end destroys the dialog. The fixture puts its own
 * members behind the clock, the thread gate, the question, the printed output and the interrupt
 * source. A test therefore moves the time by hand and then makes the call that should notice it,
 * which lets each rate limit be tried to the millisecond.
 */
#include "core/dialogs/CGenerovaniInfoDlg.h"

#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/dialogs/GenerationProgress.h"

namespace zelkor {
namespace {

using Dlg = CGenerovaniInfoDlg;

// A run of the shared dialog on an injected clock, with captured output,
// injected interrupt requests and scripted answers to the question.
class GenerationProgressTest : public testing::Test {
protected:
  uint32_t now = 100000;
  bool gateOpen = true;
  int pendingInterrupts = 0;
  int pumps = 0;
  std::deque<bool> answers;
  std::vector<std::string> questions;
  std::vector<std::string> lines;
  // Has to stay the last member: the hooks capture this and read the members above, which must
  // exist before the object is built and until it is gone.
  GenerationProgress progress{MakeHooks()};

  GenerationProgressHooks MakeHooks() {
    GenerationProgressHooks hooks;
    hooks.tickCount = [this] { return now; };
    hooks.threadGateOpen = [this] { return gateOpen; };
    hooks.askYesNo = [this](std::string_view question) {
      questions.emplace_back(question);
      // Scripted answers are used up in order. An empty queue means No, so an unplanned question
      // interrupts nothing but is still recorded.
      bool answer = !answers.empty() && answers.front();
      if (!answers.empty())
        answers.pop_front();
      return answer;
    };
    hooks.dialog.printLine = [this](std::string_view line) { lines.emplace_back(line); };
    hooks.dialog.takeInterrupt = [this] {
      // Counts each time the dialog looks for an interrupt, found or not; the rate test compares
      // this number.
      ++pumps;
      if (pendingInterrupts == 0)
        return false;
      --pendingInterrupts;
      return true;
    };
    // Leaves the signal handling of the test process alone. One test switches it on for a progress
    // of its own.
    hooks.dialog.catchSignals = false;
    return hooks;
  }

  // The shared dialog is null while nobody uses it, so this needs an open user.
  Dlg& Shared() { return *progress.GetSharedDlg(); }

  std::vector<std::string> History() {
    std::vector<std::string> texts;
    const CGenerovaniInfoStepListBox& history = Shared().GetHistory();
    for (int32_t line = 0; line < history.GetItemCount(); ++line) {
      history.GetItemText(line, texts.emplace_back());
    }
    return texts;
  }
};

TEST_F(GenerationProgressTest, NoProgressShowsAndPrintsNothingAndNeverInterrupts) {
  progress.SetProgressOff(true);
  GenerationProgressHooks hooks = MakeHooks();
  hooks.dialog.catchSignals = true;
  GenerationProgress withSignals(hooks);
  withSignals.SetProgressOff(true);
  struct sigaction before[2]{};
  // With null as the new action, sigaction changes nothing and just reports the handler in force,
  // to be compared once the dialogs are open.
  sigaction(SIGINT, nullptr, &before[0]);
  sigaction(SIGTERM, nullptr, &before[1]);
  {
    CGenerovaniInfoDlgObal outer(progress, "Loading", 3);
    CGenerovaniInfoDlgObal caught(withSignals, "Loading", 3);
    struct sigaction action {};
    sigaction(SIGINT, nullptr, &action);
    EXPECT_EQ(action.sa_handler, before[0].sa_handler) << "no handler under NoProgress";
    sigaction(SIGTERM, nullptr, &action);
    EXPECT_EQ(action.sa_handler, before[1].sa_handler);
    {
      CGenerovaniInfoDlgObal inner(progress, "Reading", 2, true);
      Shared().StepIt();
      Shared().StepTotal();
      Shared().SetStepText("step");
      Shared().UpdateCounterLines(5, 1, 1);
      now += 1500;
      // Neither this request nor the cancel after it has any effect while progress is off. The
      // request is not even taken, so the count is still 1 at the end.
      pendingInterrupts = 1;
      Shared().OnCancel();
      EXPECT_FALSE(Shared().CheckInterrupt());
      EXPECT_FALSE(progress.CheckGenerationInterrupt());
      EXPECT_EQ(inner.GetDialog()->GetStepElapsed(), 1500u) << "run times still add up";
    }
    EXPECT_FALSE(Shared().IsWindow());
    EXPECT_EQ(Shared().GetHistory().GetItemCount(), 0);
  }
  EXPECT_EQ(progress.GetSharedDlg(), nullptr);
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(pendingInterrupts, 1);
}

TEST_F(GenerationProgressTest, HistoryKeepsEndedLevelsAndDropsRemovedOnes) {
  CGenerovaniInfoDlgObal keeper(progress, std::nullopt, 0); // keeps the dialog for inspection
  {
    CGenerovaniInfoDlgObal a(progress, "A", 0);
    {
      // The last argument makes the level vanish when it ends instead of staying with Ok. C was
      // opened without it but lies inside B and goes along.
      CGenerovaniInfoDlgObal b(progress, "B", 0, true);
      CGenerovaniInfoDlgObal c(progress, "C", 0);
      EXPECT_EQ(History(), (std::vector<std::string>{"\t     \tA", "\t     \t. B", "\t     \t. . C"}));
      EXPECT_EQ(Shared().GetLevels().back().prefix, ". . ");
    }
    // B went with the level it enclosed; A is current again.
    EXPECT_EQ(History(), (std::vector<std::string>{"\t     \tA"}));
    EXPECT_EQ(Shared().GetCurrentLevelIndex(), 0);
    CGenerovaniInfoDlgObal d(progress, "D", 0);
  }
  EXPECT_EQ(History(), (std::vector<std::string>{"\t  Ok\tA", "\t  Ok\t. D"}));
  const CGenerovaniLevelArray& levels = Shared().GetLevels();
  ASSERT_EQ(levels.size(), 2u);
  // D is the fourth level opened but sits at index 1 after B and C were dropped, so a serial
  // cannot be used as an index.
  EXPECT_EQ(levels[1].serial, 4) << "serials count every level opened";
  EXPECT_EQ(levels[1].parent, 0);
  EXPECT_TRUE(levels[0].done && levels[1].done);
}

TEST_F(GenerationProgressTest, LevelLinesShowElapsedTimeAndTruncatedPercent) {
  CGenerovaniInfoDlgObal run(progress, "Run", 4);
  {
    CGenerovaniInfoDlgObal thirds(progress, "Thirds", 3);
    Shared().StepIt();
    // 3723 seconds are 3600 + 120 + 3. No dialog call follows, yet the line shows the new time,
    // because the text is worked out when it is read.
    now += 3723000; // 1h 2m 3s
    EXPECT_EQ(History().back(), "1h 2m 3s\t33 %\t. Thirds");
    // One step of three is 33.3 percent, cut to 33.
    EXPECT_EQ(Shared().GetBarPos(Dlg::kStepBarControl), 33);
    EXPECT_EQ(Shared().GetStepElapsed(), 3723000u);
  }
  {
    CGenerovaniInfoDlgObal hundredths(progress, "Hundredths", 100);
    // Guards the truncation: in floating point 0.29 times 100 comes out just below 29 and would be
    // cut to 28.
    Shared().SetStepPos(29);
    EXPECT_EQ(History().back(), "0h 0m 0s\t29 %\t. Hundredths");
    EXPECT_EQ(Shared().GetBarPos(Dlg::kStepBarControl), 29);
  }
  {
    CGenerovaniInfoDlgObal stepless(progress, "Stepless", 0);
    // With no steps to divide by there is no percentage: the line keeps blanks in its place and
    // the bar stays at 0.
    Shared().StepIt();
    EXPECT_EQ(History().back(), "\t     \t. Stepless");
    EXPECT_EQ(Shared().GetBarPos(Dlg::kStepBarControl), 0);
  }
  // The total counts the first level's steps.
  Shared().StepTotal();
  Shared().StepTotal();
  EXPECT_EQ(Shared().GetBarPos(Dlg::kTotalBarControl), 50);
  EXPECT_EQ(Shared().GetLevelPosition(), 2);
  // Two of four steps make 50 percent. The time is the one spent inside the first nested level, as
  // the clock has not moved since.
  EXPECT_EQ(History().front(), "1h 2m 3s\t50 %\tRun");
}

TEST_F(GenerationProgressTest, HistoryFlushesAtOnceThirtyTimesThenInBatches) {
  CGenerovaniInfoDlgObal run(progress, "Run", 0);
  // Run is the first line, so the list holds i + 1 lines once level i is open, with no wait
  // although the clock stands still.
  for (int i = 1; i < 30; ++i) {
    CGenerovaniInfoDlgObal level(progress, "L" + std::to_string(i), 0);
    EXPECT_EQ(Shared().GetHistory().GetItemCount(), i + 1);
  }
  // The closing of the 30th level and the next addition wait for 100 ms.
  auto late = std::make_unique<CGenerovaniInfoDlgObal>(progress, "late", 0);
  EXPECT_EQ(Shared().GetHistory().GetItemCount(), 30);
  EXPECT_EQ(History().back(), "\t     \t. L29");
  now += 99;
  late.reset();
  EXPECT_EQ(Shared().GetHistory().GetItemCount(), 30);
  // Completes the 100 ms, so the next opening flushes all that was held back: 30 lines shown, plus
  // "late" and "next", make 32.
  now += 1;
  CGenerovaniInfoDlgObal next(progress, "next", 5);
  EXPECT_EQ(History().size(), 32u);
  EXPECT_EQ(History()[29], "\t  Ok\t. L29");
  EXPECT_EQ(History()[30], "\t  Ok\t. late");

  // A throttled refresh flushes only 500 ms after the last flush.
  auto queued = std::make_unique<CGenerovaniInfoDlgObal>(progress, "queued", 0);
  now += 499;
  Shared().StepIt();
  EXPECT_EQ(Shared().GetHistory().GetItemCount(), 32);
  now += 1;
  Shared().StepIt();
  EXPECT_EQ(Shared().GetHistory().GetItemCount(), 33);

  // Short levels closing every few milliseconds do not hold the flush off.
  int32_t shown = Shared().GetHistory().GetItemCount();
  // Ten levels 10 ms apart add up to 100 ms. If the wait were counted from the last change and not
  // from the last flush, it would start over each time and never run out.
  for (int i = 0; i < 10; ++i) {
    now += 10;
    CGenerovaniInfoDlgObal brief(progress, "brief", 0);
  }
  EXPECT_GT(Shared().GetHistory().GetItemCount(), shown);
}

TEST_F(GenerationProgressTest, PrintsEachHistoryLineWhenItChanges) {
  {
    CGenerovaniInfoDlgObal level(progress, "Loading attributes", 3);
    now += 100;
    Shared().StepIt(); // within 500 ms of the last flush: not printed
    now += 399;
    Shared().StepIt();
    now += 1;
    EXPECT_FALSE(Shared().CheckInterrupt());
    now += 1000;
    EXPECT_FALSE(Shared().CheckInterrupt()); // only the time changed
    now += 100;
  }
  // No line shows 33 percent. The steps came at 100 and 499 ms, so when the flush was due at 500
  // the level already stood at two of three, cut to 66.
  EXPECT_EQ(lines,
            (std::vector<std::string>{"0h 0m 0s     0 % Loading attributes", "0h 0m 0s    66 % Loading attributes",
                                      "              Ok Loading attributes"}));
}

TEST_F(GenerationProgressTest, ControlsUpdateAtTheirRates) {
  CGenerovaniInfoDlgObal a(progress, "A", 0);
  Dlg& dialog = Shared();
  EXPECT_FALSE(dialog.IsControlEnabled(Dlg::kGridOfflineControl)) << "not in grid mode";
  EXPECT_EQ(dialog.GetControlText(Dlg::kIndexControl), "1");
  EXPECT_EQ(dialog.GetControlText(Dlg::kStepTextControl), "A");
  // B is the current level from here on, but 100 ms after A the controls still show the old
  // values. The check at 400 ms brings the step text up to date.
  now += 100;
  CGenerovaniInfoDlgObal b(progress, "B", 0);
  EXPECT_EQ(dialog.GetControlText(Dlg::kIndexControl), "1");
  EXPECT_EQ(dialog.GetControlText(Dlg::kStepTextControl), "A");
  now += 300;
  (void)dialog.CheckInterrupt();
  EXPECT_EQ(dialog.GetControlText(Dlg::kStepTextControl), "B");
  CGenerovaniInfoDlgObal c(progress, "C", 0);
  EXPECT_EQ(dialog.GetControlText(Dlg::kIndexControl), "3");

  // The counter lines and the step text share one 500 ms stamp.
  dialog.UpdateCounterLines(12345678901u, 7, 3);
  EXPECT_EQ(dialog.GetControlText(Dlg::kInfoLine1Control), "Total verifications:  12345678901");
  EXPECT_EQ(dialog.GetControlText(Dlg::kInfoLine2Control), "Hypotheses / Decision-rules:  7 / 3");
  now += 499;
  dialog.SetStepText("step");
  dialog.UpdateCounterLines(1, 1, 1);
  EXPECT_EQ(dialog.GetControlText(Dlg::kInfoLine2Control), "Hypotheses / Decision-rules:  7 / 3");
  EXPECT_NE(dialog.GetControlText(Dlg::kStepTextControl), "step");
  // Now 500 ms are over, and the first caller uses up the shared stamp: the step text goes in, and
  // the counter lines right after it are held back, so 7 / 3 stays.
  now += 1;
  dialog.SetStepText("step");
  dialog.UpdateCounterLines(1, 1, 1);
  EXPECT_EQ(dialog.GetControlText(Dlg::kStepTextControl), "step");
  EXPECT_EQ(dialog.GetControlText(Dlg::kInfoLine2Control), "Hypotheses / Decision-rules:  7 / 3");

  // The spinner turns once per 500 ms; its fifth sign is an en dash.
  std::vector<std::string> signs{dialog.GetControlText(Dlg::kSpinnerControl)};
  for (int i = 0; i < 8; ++i) {
    now += 500;
    (void)dialog.CheckInterrupt();
    signs.push_back(dialog.GetControlText(Dlg::kSpinnerControl));
    // The sign must hold for 499 ms after a turn. The clock is then wound back, so that each round
    // begins exactly 500 ms after the last.
    now += 499;
    (void)dialog.CheckInterrupt();
    EXPECT_EQ(dialog.GetControlText(Dlg::kSpinnerControl), signs.back());
    now -= 499;
  }
  // The cycle has eight signs, so the ninth reading is the first one again.
  EXPECT_EQ(signs, (std::vector<std::string>{"-", "\\", "|", "/", "\u2013", "\\", "|", "/", "-"}));
}

TEST_F(GenerationProgressTest, WorkerCountersAddUpAndShowAtTheCounterRate) {
  // Without a dialog the verifications go nowhere.
  Dlg::AddVerifications(progress, 5);
  EXPECT_EQ(progress.GetSharedDlg(), nullptr);

  CGenerovaniInfoDlgObal level(progress, "Generation", 2);
  Dlg& dialog = Shared();
  Dlg::AddVerifications(progress, 5);
  // Calls add to the total and do not replace it: 5 and 7 give 12.
  Dlg::AddVerifications(progress, 7);
  EXPECT_EQ(dialog.GetVerifications(), 12u);
  EXPECT_EQ(dialog.GetLevelStartTick(), 100000u);

  now += 500;
  // The verifications are passed as a number but the hypotheses as finished text, which is shown
  // with its space as given.
  dialog.UpdateCounters("Antecedent 1", 12345678901u, "1 234");
  EXPECT_EQ(dialog.GetControlText(Dlg::kStepTextControl), "Antecedent 1");
  EXPECT_EQ(dialog.GetControlText(Dlg::kInfoLine1Control), "Number of verifications:  12345678901");
  EXPECT_EQ(dialog.GetControlText(Dlg::kInfoLine2Control), "Number of hypotheses:  1 234");
  // Within 500 ms only the level's text changes.
  now += 499;
  dialog.UpdateCounters("Antecedent 2", 1, "1");
  EXPECT_EQ(dialog.GetControlText(Dlg::kInfoLine2Control), "Number of hypotheses:  1 234");
  EXPECT_EQ(dialog.GetLevels()[static_cast<size_t>(dialog.GetCurrentLevelIndex())].text, "Antecedent 2");

  // Off the main thread nothing counts and no level start is known.
  gateOpen = false;
  Dlg::AddVerifications(progress, 1);
  EXPECT_EQ(dialog.GetVerifications(), 12u);
  EXPECT_EQ(dialog.GetLevelStartTick(), 0u);
}

TEST_F(GenerationProgressTest, CancelAsksAndOnlyYesInterruptsForTheDialogsLifetime) {
  {
    CGenerovaniInfoDlgObal run(progress, "Run", 0);
    Dlg& dialog = Shared();
    // Messages are pumped at most every 50 ms.
    EXPECT_FALSE(dialog.CheckInterrupt());
    int pumpsBefore = pumps;
    now += 49;
    EXPECT_FALSE(dialog.CheckInterrupt());
    EXPECT_EQ(pumps, pumpsBefore);
    now += 1;
    EXPECT_FALSE(dialog.CheckInterrupt());
    EXPECT_EQ(pumps, pumpsBefore + 1);

    // The first press is answered No and the second Yes. The check between them has no new press
    // behind it and must not use up an answer.
    answers = {false, true};
    dialog.OnCancel();
    now += 50;
    EXPECT_FALSE(dialog.CheckInterrupt()) << "No keeps the work running";
    now += 50;
    EXPECT_FALSE(dialog.CheckInterrupt()) << "no new press, no question";
    dialog.OnCancel();
    now += 50;
    EXPECT_TRUE(dialog.CheckInterrupt());
    // These braces make two copies of the text, as a 2 cannot be turned into a string.
    EXPECT_EQ(questions, (std::vector<std::string>{2, "Do you really want to interrupt generation?"}));
    {
      CGenerovaniInfoDlgObal inner(progress, "Inner", 0);
      // After a Yes the request holds for levels opened later too, and nothing is asked again.
      EXPECT_TRUE(dialog.CheckInterrupt());
    }
    EXPECT_TRUE(progress.CheckGenerationInterrupt());
    gateOpen = false;
    EXPECT_TRUE(dialog.CheckInterrupt()) << "a closed gate still reports the request";
    gateOpen = true;
  }
  // The request was kept in the dialog and went with it when its last user ended.
  EXPECT_FALSE(progress.CheckGenerationInterrupt());
  CGenerovaniInfoDlgObal next(progress, "Next", 0);
  now += 50;
  EXPECT_FALSE(Shared().CheckInterrupt()) << "a new dialog starts without a request";
}

TEST_F(GenerationProgressTest, SignalRequestInterruptsWithoutAsking) {
  CGenerovaniInfoDlgObal run(progress, "Run", 10);
  // An interrupt from this hook counts as already decided, unlike OnCancel, which brings up the
  // question.
  pendingInterrupts = 1;
  Shared().StepIt(); // any pump takes the request
  EXPECT_EQ(pendingInterrupts, 0);
  now += 50;
  EXPECT_TRUE(progress.CheckGenerationInterrupt());
  EXPECT_TRUE(questions.empty());
}

TEST_F(GenerationProgressTest, ClosedThreadGateLeavesTheDialogAlone) {
  gateOpen = false;
  {
    // With the gate closed and no dialog there yet, none is created, so a caller has to expect
    // null.
    CGenerovaniInfoDlgObal none(progress, "Off thread", 3);
    EXPECT_EQ(none.GetDialog(), nullptr);
  }
  gateOpen = true;
  CGenerovaniInfoDlgObal run(progress, "Run", 3);
  gateOpen = false;
  {
    CGenerovaniInfoDlgObal offThread(progress, "Off thread", 3);
    // A dialog that exists is still handed out through a closed gate, but this object is not
    // counted as a user and opens no level. The step and the cancel below leave no trace.
    EXPECT_EQ(offThread.GetDialog(), &Shared());
    EXPECT_EQ(progress.GetUserCount(), 1);
    Shared().StepIt();
    Shared().OnCancel();
    EXPECT_FALSE(Shared().CheckInterrupt());
    EXPECT_EQ(Shared().GetStepElapsed(), now) << "ticks since 0";
  }
  EXPECT_EQ(Shared().GetLevels().size(), 1u);
  EXPECT_EQ(Shared().GetLevelPosition(), 0);
  gateOpen = true;
}

TEST_F(GenerationProgressTest, LastUserDestroysTheDialogWhicheverEndsLast) {
  // Held by pointers so that the first user can end before the second, which nested scopes would
  // not allow. The last argument asks for grid mode.
  auto first = std::make_unique<CGenerovaniInfoDlgObal>(progress, "First", 0, false, true);
  auto second = std::make_unique<CGenerovaniInfoDlgObal>(progress, "Second", 0);
  EXPECT_EQ(progress.GetUserCount(), 2);
  EXPECT_TRUE(Shared().IsWindow());
  EXPECT_TRUE(Shared().IsControlEnabled(Dlg::kGridOfflineControl)) << "grid mode is the first user's";
  Shared().OnGridOffline();
  EXPECT_TRUE(Shared().IsGridOfflineRequested());
  first.reset();
  EXPECT_EQ(progress.GetUserCount(), 1);
  second.reset(); // not the first user: its interrupt test must not reach a destroyed dialog
  EXPECT_EQ(progress.GetSharedDlg(), nullptr);
}

TEST(GenerationTimeTest, SplitAndTicksSince) {
  struct Case {
    uint32_t ms;
    HoursMinutesSeconds hms;
  };
  // Hours are not carried over into days, so 90,000,000 ms stay 25 hours, and 59,999 ms are cut to
  // 59 seconds, not rounded up.
  const Case cases[] = {{3725000, {1, 2, 5}}, {90000000, {25, 0, 0}}, {59999, {0, 0, 59}}, {0, {0, 0, 0}}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.ms);
    HoursMinutesSeconds hms = SplitMillisecondsHMS(test.ms);
    EXPECT_EQ(hms.hours, test.hms.hours);
    EXPECT_EQ(hms.minutes, test.hms.minutes);
    EXPECT_EQ(hms.seconds, test.hms.seconds);
  }
  EXPECT_EQ(FormatElapsedHMS(3725000), "1h 2m 5s");

  uint32_t now = 20; // the counter wrapped 30 ms after the stamp
  GenerationProgressHooks hooks;
  hooks.tickCount = [&now] { return now; };
  GenerationProgress progress(hooks);
  // The stamp lies 10 ticks before the 32-bit counter wraps and now is 20 after it. Unsigned
  // subtraction still gives 30.
  EXPECT_EQ(progress.GetTicksSince(0xFFFFFFF6u), 30u);
}

} // namespace
} // namespace zelkor
