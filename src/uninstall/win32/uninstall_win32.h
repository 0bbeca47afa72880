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

// Dialogs and messages (texts from the string table, shown through the wide
// calls; paths are 8-bit in the system's code page).
// The language and code page the log records for the installation (empty:
// the user's language, the system's code page).
void UseLoggedLanguage(const Text& language, const Text& codePage);
// productName: as the log holds it, in the installation's code page.
bool ConfirmRemoval(const Text& productName);
// a and b: paths.
void ShowMessage(u32 textId, const Text& a, const Text& b, bool warning);
// Runs the plan under the progress dialog.
void RunWithProgressDialog(TRemovalRun& run);
// The closing report: what stayed and why, or that all is gone.
void ShowReport(const TRemovalRun& run);
// The report's text, one line per item that stayed.
Text ReportText(const TRemovalRun& run);
