// The uninstaller's Windows side: the folders it must never remove, carrying
// out a removal plan, and its dialogs.
#pragma once
#include "common/text.h"
#include "common/text_list.h"
#include "uninstall/removal_plan.h"

void GatherSafetyFolders(TSafetyFolders& safety);

enum StepOutcome {
  OutcomeRemoved,
  OutcomeAlreadyGone,
  OutcomeScheduled,  // in use: removed at the next restart
  OutcomeNotEmpty,   // a folder or key that holds something else: kept
  OutcomeFailed,
  OutcomeDeferred,   // the uninstaller's own file and its folders: removed after it ends
  OutcomeElsewhere,  // reached through a junction or link, it lies elsewhere: kept
};

struct TRemovalRun {
  const TRemovalPlan* Plan;
  Text OwnProgram;        // the uninstaller as started; its file is removed after it ends
  StepOutcome* Outcomes;  // one per step
  i32 Failed;             // steps that failed, and log entries kept as outside or unusable
  bool RestartNeeded;
};

// Carries out every step of a ready plan in order. progress(done, total, step)
// runs before each step.
typedef void (*RunProgress)(i32 done, i32 total, const RemovalStep& step, void* context);
void RunRemovalPlan(TRemovalRun& run, RunProgress progress, void* context);
// The folders that stayed only because they hold the uninstaller itself,
// deepest first.
void DeferredFolders(const TRemovalRun& run, TextList& folders);

// Dialogs and messages (texts from the string table).
bool ConfirmRemoval(const Text& productName);
void ShowMessage(u32 textId, const Text& a, const Text& b, bool warning);
// Runs the plan under the progress dialog.
void RunWithProgressDialog(TRemovalRun& run);
// The closing report: what stayed and why, or that all is gone.
void ShowReport(const TRemovalRun& run);
// The report's text, one line per item that stayed.
Text ReportText(const TRemovalRun& run);
