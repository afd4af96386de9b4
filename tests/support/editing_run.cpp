/*
 * Replays a list of user actions on a Scenario, one input step per action, checking the screen
 * after those that name a row.
 */
#include "support/editing_run.h"

#include <gtest/gtest.h>

void runScripted(Scenario& ed, const std::vector<Action>& actions) {
  for (const Action& a : actions) {
    switch (a.kind) {
      case Action::Click:
        ed.clickAt(a.column, a.row);
        break;
      case Action::RightClick:
        ed.rightClickAt(a.column, a.row);
        break;
      case Action::BothButtons:
        ed.moveTo(a.column, a.row).bothButtons();
        break;
      case Action::Key:
        ed.key(a.code);
        break;
      case Action::Text:
        ed.type(a.text);
        break;
    }
    if (a.shownRow >= 0) {
      // A miss returns from this function at once, so the remaining actions do not run.
      ASSERT_NE(ed.rowText(a.shownRow).find(a.shown), std::string::npos)
          << "scripted run: \"" << a.shown << "\" is not on row " << a.shownRow;
    }
  }
}
