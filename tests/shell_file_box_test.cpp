// What the File box shows after the file menu replaced the document.
#include <gtest/gtest.h>

#include "support/known_files.h"
#include "support/scenario.h"

namespace {

// The reader's message outlives the load: it stays while the pointer moves inside the File box,
// goes when the pointer leaves for (40, 23), and the next entry shows the box's usual hint.
TEST(FileBox, WhyALoadGaveTheDefaultDocumentStaysReadable) {
  Scenario ed;
  ed.writeFile("BAD.KMT", " 5 10  1 4  X00 ");
  ed.clickAt(57, 1).clickAt(61, 3).moveTo(66, 5).click().click();
  EXPECT_EQ(ed.statusMessage(), "Disk I/O Error - File (~.KMT) Error");
  ed.moveTo(60, 1).moveTo(56, 0);
  EXPECT_EQ(ed.statusMessage(), "Disk I/O Error - File (~.KMT) Error")
      << "kept while the pointer stays in the File box";
  EXPECT_EQ(ed.attrAt(57, 1), 0x0B ^ 0x77) << "the word File is lit";
  ed.moveTo(40, 23);
  EXPECT_EQ(ed.statusMessage(), "");
  ed.moveTo(58, 1);
  EXPECT_EQ(ed.statusMessage(), "Disk I/O or End of Menu Editing");
}

// Only a failed load leaves a message behind. After GOOD.KMT loads, and again after the abort,
// entering the File box must show its usual hint at once.
TEST(FileBox, ASuccessfulLoadOrAnAbortKeepsNothing) {
  Scenario ed;
  ed.writeFile("GOOD.KMT", kDefaultText);
  ed.clickAt(57, 1).clickAt(61, 3).moveTo(66, 5).click().click().moveTo(58, 1);
  EXPECT_EQ(ed.statusMessage(), "Disk I/O or End of Menu Editing");
  ed.clickAt(57, 1).clickAt(61, 5).click().moveTo(58, 1);
  EXPECT_EQ(ed.statusMessage(), "Disk I/O or End of Menu Editing");
}

}  // namespace
