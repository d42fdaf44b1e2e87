/*
 * Tests the save rules of the shell: when to ask about unsaved changes and how, when Save must
 * become Save As, the overwrite question, the extension of proposed names, when the snapshot check
 * applies, and how the folder-access error status is recognised. SaveQuestionContext and SavePaths
 * carry the work file, the title name and the last etalon path, names the rules never treat as the
 * user's own file. Message texts are compared as CP1250 bytes with CRLF line ends.
 */
#include "engine/shell/document_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/shell/shell_messages.h"

namespace billora {
namespace {

// The special names here differ from the ordinary test path, so each test changes only the path or
// one flag.
SaveQuestionContext Document(const char* path) {
  SaveQuestionContext context;
  context.document_path = path;
  context.work_file = "/tmp/Temp.RTF";
  context.title_name = "Kiss Anna   9.A";
  context.last_etalon_path = "/d/ETALON/mese.rtf";
  return context;
}

// The title name and the last etalon path are shown as the unnamed document, not by their own
// names.
TEST(SaveChangesQuestion, NamesTheDocumentOrCallsItUnnamed) {
  EXPECT_EQ(SaveChangesQuestion(Document("/d/level.rtf")),
            "\r\n\"/d/level.rtf\" dokumentum megv\xE1ltozott, menti?");
  EXPECT_EQ(SaveChangesQuestion(Document("Kiss Anna   9.A")),
            "\r\n\"N\xE9vtelen\" dokumentum megv\xE1ltozott, menti?");
  EXPECT_EQ(SaveChangesQuestion(Document("/d/ETALON/mese.rtf")),
            "\r\n\"N\xE9vtelen\" dokumentum megv\xE1ltozott, menti?");
}

TEST(SaveChangesQuestion, IsNeverAskedForViewsTeachersAndTheWorkFile) {
  EXPECT_FALSE(NeverAsksToSave(Document("/d/level.rtf")));
  EXPECT_TRUE(NeverAsksToSave(Document("/tmp/Temp.RTF")));
  SaveQuestionContext view = Document("/d/level.rtf");
  view.read_only_view = true;
  EXPECT_TRUE(NeverAsksToSave(view));
  SaveQuestionContext locked = Document("/d/level.rtf");
  locked.editor_read_only = true;
  EXPECT_TRUE(NeverAsksToSave(locked));
  SaveQuestionContext teacher = Document("/d/level.rtf");
  teacher.teacher_mode = true;
  EXPECT_TRUE(NeverAsksToSave(teacher));
}

// Only a path that matches none of the special names nor the unnamed word may be saved in place.
TEST(ForcesSaveAs, ForEveryNameThatIsNotTheUsersOwnFile) {
  const SavePaths paths{"/tmp/Temp.RTF", "Kiss Anna   9.A",
                        "/d/ETALON/mese.rtf", "/d/DOLGOZAT/munka.rtf"};
  EXPECT_TRUE(ForcesSaveAs("N\xE9vtelen", paths));
  EXPECT_TRUE(ForcesSaveAs("/tmp/Temp.RTF", paths));
  EXPECT_TRUE(ForcesSaveAs("Kiss Anna   9.A", paths));
  EXPECT_TRUE(ForcesSaveAs("/d/ETALON/mese.rtf", paths));
  EXPECT_TRUE(ForcesSaveAs("/d/DOLGOZAT/munka.rtf", paths));
  EXPECT_FALSE(ForcesSaveAs("/d/level.rtf", paths));
}

TEST(OverwriteQuestion, QuotesThePathAboveTheQuestion) {
  EXPECT_EQ(OverwriteQuestion("/d/level.rtf"),
            "\"/d/level.rtf\"\r\n\r\n nev\xFB \xE1llom\xE1ny m\xE1r "
            "l\xE9tezik. Fel\xFCl\xEDrhat\xF3?");
}

// An .rtf extension in either case is kept, any other is removed, and a name with no extension
// gives an empty proposal.
TEST(EvaluationSaveProposal, DropsAForeignExtension) {
  EXPECT_EQ(EvaluationSaveProposal("/d/munka.rtf"), "/d/munka.rtf");
  EXPECT_EQ(EvaluationSaveProposal("/d/munka.RTF"), "/d/munka.RTF");
  EXPECT_EQ(EvaluationSaveProposal("/d/munka.doc"), "/d/munka");
  EXPECT_EQ(EvaluationSaveProposal("abc"), "");
}

// Only the last path component is checked for an extension, so a dot in a folder name does not
// count.
TEST(WithDefaultExtension, AddsRtfOnlyToABareName) {
  EXPECT_EQ(WithDefaultExtension("/d/level", "rtf"), "/d/level.rtf");
  EXPECT_EQ(WithDefaultExtension("/d/level.txt", "rtf"), "/d/level.txt");
  EXPECT_EQ(WithDefaultExtension("/d.x/level", "rtf"), "/d.x/level.rtf");
}

// The check applies only with a valid snapshot, no read-only view, a modified text, rules not
// lifted and a length from 1 to 32000; the test probes both ends of that range.
TEST(AppliesSnapshotCheck, OnlyForAGuardedTypedText) {
  SnapshotCheckContext typed{true, false, true, 10, false};
  EXPECT_TRUE(AppliesSnapshotCheck(typed));
  SnapshotCheckContext c = typed;
  c.snapshot_valid = false;
  EXPECT_FALSE(AppliesSnapshotCheck(c));
  c = typed;
  c.read_only_view = true;
  EXPECT_FALSE(AppliesSnapshotCheck(c));
  c = typed;
  c.modified = false;
  EXPECT_FALSE(AppliesSnapshotCheck(c));
  c = typed;
  c.rules_lifted = true;
  EXPECT_FALSE(AppliesSnapshotCheck(c));
  c = typed;
  c.text_length = 0;
  EXPECT_FALSE(AppliesSnapshotCheck(c));
  c.text_length = 32000;
  EXPECT_TRUE(AppliesSnapshotCheck(c));
  c.text_length = 32001;
  EXPECT_FALSE(AppliesSnapshotCheck(c));
}

// The status is built with AccessStatusText, so the test follows its wording; an empty status is
// not the error.
TEST(IsFolderAccessErrorStatus, RecognisesOnlyTheStartUpError) {
  EXPECT_TRUE(IsFolderAccessErrorStatus(AccessStatusText(true)));
  EXPECT_FALSE(IsFolderAccessErrorStatus(AccessStatusText(false)));
  EXPECT_FALSE(IsFolderAccessErrorStatus(""));
}

}  // namespace
}  // namespace billora
