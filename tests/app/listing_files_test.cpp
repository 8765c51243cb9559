// Save and Open through the real dialogs: the bytes written in each state of
// the listing box, the files that Open accepts, the failures and cancelling.
#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include "app/error_display.h"
#include "app/listing_file_dialog.h"
#include "modal_answerer.h"
#include "presentation/listing_file.h"
#include "window_fixture.h"

using namespace tscsim;
using namespace tscsim::test;

namespace {

// What a file dialog showed when it was answered.
struct TDialogSeen {
  QString Filter;
  QString Name;  // the text of the file name field
  QString Folder;
};

// Types name into the dialog's file name field and confirms it.
std::function<void(QWidget*)> TypeAndConfirm(const QString& name, TDialogSeen* seen = nullptr,
                                             const QString& chooseFilter = {}) {
  return [=](QWidget* widget) {
    auto* dialog = qobject_cast<QFileDialog*>(widget);
    QVERIFY2(dialog != nullptr, "a file dialog was expected");
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(field != nullptr);
    if (seen != nullptr)
      *seen = {dialog->selectedNameFilter(), field->text(), dialog->directory().absolutePath()};
    if (!chooseFilter.isEmpty()) dialog->selectNameFilter(chooseFilter);
    // A user types with the field focused, which drops the file the dialog
    // selected in its list (the last confirmed one, selected once the folder
    // has been read, at a moment that depends on the machine's speed). Do the
    // same here, focus or not.
    if (auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"))) {
      list->clearSelection();
    }
    field->setText(name);
    static_cast<QDialog*>(dialog)->accept();
  };
}

void Cancel(QWidget* widget) {
  auto* dialog = qobject_cast<QFileDialog*>(widget);
  QVERIFY2(dialog != nullptr, "a file dialog was expected");
  dialog->reject();
}

QByteArray ReadAll(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll();
}

void WriteAll(const QString& name, const QByteArray& bytes) {
  QFile file(name);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

const QByteArray HeadLine1 =
    QByteArray("\x93\xFC\x97\xCD\x82\xB5\x82\xBD\x83\x70\x83\x89\x83\x81\x81\x5B\x83\x5E\r\n");

}  // namespace

class ListingFilesTest : public QObject {
  Q_OBJECT

 private:
  // Saves through Button2 to name in the temporary folder and returns the bytes.
  QByteArray SaveAs(TWindows& windows, TModalAnswerer& answerer, const QString& name) {
    answerer.Then(TypeAndConfirm(dir_.filePath(name)));
    windows.Click("Button2");
    return ReadAll(dir_.filePath(name));
  }

  QTemporaryDir dir_;

 private slots:
  // Brings the windows into a state by the commands a user gives.
  static void Prepare(TWindows& windows, TModalAnswerer& answerer, const QString& state) {
    if (state == "clear") {
      windows.Click("Button3");
    } else if (state == "run") {
      windows.Choose("N4");
      windows.Click("Button1");
    } else if (state == "check") {
      windows.SetInputTexts(DefaultsWith({{4, "-1"}}));
      answerer.ThenPressOk();
      windows.Click("Button1");
    }
  }

  void saveInEachState_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("lines");  // the file's CR LF lines; -1 where its bytes are given
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("at start") << "start" << -1 << QByteArray("\r\n");
    QTest::newRow("after Clear") << "clear" << -1 << QByteArray();
    QTest::newRow("after a default run") << "run" << 213 << QByteArray();
    QTest::newRow("after a failed temperature check") << "check" << 12 << QByteArray();
  }
  void saveInEachState() {
    QFETCH(QString, state);
    QFETCH(int, lines);
    QFETCH(QByteArray, expected);
    TWindows windows;
    TModalAnswerer answerer;
    Prepare(windows, answerer, state);
    const QByteArray bytes = SaveAs(windows, answerer, state + ".txt");
    QCOMPARE(answerer.Unexpected(), 0);
    QVERIFY(answerer.AllAnswered());
    QCOMPARE(windows.Main().FileName, dir_.filePath(state + ".txt"));
    if (lines < 0) {
      QCOMPARE(bytes, expected);
      return;
    }
    // The listing box's bytes, every line ended by CR LF, the head's blank lines kept.
    QCOMPARE(bytes, QByteArray::fromStdString(windows.Main().Listing().Bytes()));
    QVERIFY(bytes.startsWith(HeadLine1));
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count("\r\n"), lines);
    QVERIFY(bytes.contains("\r\n\r\n\r\n"));
  }

  void nameWithoutExtensionGetsTxt() {
    TWindows windows;
    TModalAnswerer answerer;
    answerer.Then(TypeAndConfirm(dir_.filePath("result")));
    windows.Choose("Save1");
    QCOMPARE(windows.Main().FileName, dir_.filePath("result.txt"));
    QCOMPARE(ReadAll(dir_.filePath("result.txt")), QByteArray("\r\n"));
    QVERIFY(!QFile::exists(dir_.filePath("result")));
  }

  void saveReplacesALongerFileWithoutAQuestion() {
    TWindows windows;
    TModalAnswerer answerer;
    WriteAll(dir_.filePath("old.txt"), QByteArray(5000, 'x'));
    QCOMPARE(SaveAs(windows, answerer, "old.txt"), QByteArray("\r\n"));
    QCOMPARE(answerer.Unexpected(), 0);
  }

  // Any file is shown with its line breaks made CR LF and saved again byte for
  // byte; the box shows the text up to the first zero byte.
  void openAndSaveAgain_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<QString>("shown");
    QTest::newRow("LF only") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n") << "a\nb";
    QTest::newRow("CR only") << QByteArray("a\rb\r") << QByteArray("a\r\nb\r\n") << "a\nb";
    QTest::newRow("no final break") << QByteArray("a\r\nb") << QByteArray("a\r\nb") << "a\nb";
    QTest::newRow("zero byte") << QByteArray("ab\r\n\0cd\r\n", 9) << QByteArray("ab\r\n\0cd\r\n", 9)
                               << "ab";
    QTest::newRow("empty") << QByteArray() << QByteArray() << "";
    QTest::newRow("code page 932")
        << QByteArray("\x8C\x76\x8E\x5A\r\n") << QByteArray("\x8C\x76\x8E\x5A\r\n") << "計算";
    QTest::newRow("second byte 0x0A is no break") << QByteArray(
                                                         "\x81\x0A"
                                                         "b")
                                                  << QByteArray(
                                                         "\x81\x0A"
                                                         "b")
                                                  << "";
    QTest::newRow("invalid bytes kept")
        << QByteArray("x\xA0\xFD\xFF\r\n") << QByteArray("x\xA0\xFD\xFF\r\n") << "";
  }
  void openAndSaveAgain() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, kept);
    QFETCH(QString, shown);
    TWindows windows;
    TModalAnswerer answerer;
    windows.Choose("N4");
    windows.Click("Button1");
    WriteAll(dir_.filePath("in.txt"), content);
    answerer.Then(TypeAndConfirm(dir_.filePath("in.txt")));
    windows.Choose("Open1");
    QCOMPARE(answerer.Unexpected(), 0);
    QCOMPARE(windows.Main().FileName, dir_.filePath("in.txt"));
    QCOMPARE(QByteArray::fromStdString(windows.Main().Listing().Bytes()), kept);
    const QString memo = windows.Memo()->toPlainText();
    if (QTest::currentDataTag() == QByteArray("invalid bytes kept")) {
      QVERIFY(memo.startsWith(u'x') && memo.contains(QChar(0xFFFD)));
    } else if (QTest::currentDataTag() == QByteArray("second byte 0x0A is no break")) {
      QVERIFY(memo.contains(QChar(0xFFFD)) || memo.contains(u'b'));
    } else {
      QCOMPARE(memo, shown);
    }
    // The chart, the peak fields and the bars keep the run's results.
    QCOMPARE(windows.Chart()->PointCount(), 201);
    QCOMPARE(windows.Field("Edit10")->text(), QStringLiteral("378"));
    QCOMPARE(windows.Bar(1)->value(), 100);
    QCOMPARE(SaveAs(windows, answerer, "out.txt"), kept);
    // A run clears the opened text first.
    windows.Click("Button1");
    QCOMPARE(windows.ListingLineCount(), 213);
  }

  // The window shows a file fault in its error box (the faults themselves are
  // tested at the file layer): one each for Open and Save.
  void openMissingFile() {
    TWindows windows;
    TModalAnswerer answerer;
    const QString missing = dir_.filePath("missing.txt");
    answerer.Then(TypeAndConfirm(missing));
    answerer.ThenPressOk();
    windows.Choose("Open1");
    QVERIFY(answerer.AllAnswered());
    const TBoxSeen& box = answerer.Boxes().at(0);
    QCOMPARE(box.Text, QStringLiteral("ファイル %1 は開けません.").arg(missing));
    QCOMPARE(box.Title, ErrorBoxTitle());
    QCOMPARE(box.Icon, QMessageBox::Critical);
    QCOMPARE(windows.Main().FileName, missing);
    QCOMPARE(windows.Main().Listing().Bytes(), std::string("\r\n"));
  }

  void saveIntoMissingFolder() {
    TWindows windows;
    TModalAnswerer answerer;
    const QString name = dir_.filePath("no-such-folder/x.txt");
    answerer.Then(TypeAndConfirm(name));
    answerer.ThenPressOk();
    windows.Click("Button2");
    QVERIFY(answerer.AllAnswered());
    QCOMPARE(answerer.Boxes().at(0).Text,
             QStringLiteral("ファイル %1 を作成できません.").arg(name));
    QCOMPARE(windows.Main().FileName, name);
  }

  // "全てのファイル(*.*)" lists every name, also one without an extension;
  // "テキストファイル(*.txt)" only names ending in ".txt".
  void filtersListTheirFiles() {
    TWindows windows;
    TModalAnswerer answerer;
    QTemporaryDir folder;
    for (const char* name : {"noext", "a.txt", "b.dat"}) WriteAll(folder.filePath(name), "x");
    QStringList listedAll, listedText;
    auto listed = [](QFileDialog* dialog) -> QStringList {
      auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
      if (!QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; }))
        return {};
      QStringList names;
      for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
        names << view->model()->index(row, 0, view->rootIndex()).data().toString();
      }
      names.sort();
      return names;
    };
    answerer.Then([&](QWidget* widget) {
      auto* dialog = qobject_cast<QFileDialog*>(widget);
      dialog->setDirectory(folder.path());
      listedAll = listed(dialog);
      // As the user picks the other entry in the filter list.
      auto* filters = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      filters->setCurrentIndex(0);
      emit filters->activated(0);
      QTest::qWait(200);
      listedText = listed(dialog);
      dialog->reject();
    });
    windows.Choose("Open1");
    QVERIFY(answerer.AllAnswered());
    QCOMPARE(listedAll, (QStringList{"a.txt", "b.dat", "noext"}));
    QCOMPARE(listedText, QStringList{"a.txt"});
  }

  void cancellingChangesNothing_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("save dialog") << "Save1";
    QTest::newRow("open dialog") << "Open1";
  }
  void cancellingChangesNothing() {
    QFETCH(QString, command);
    TWindows windows;
    TModalAnswerer answerer;
    windows.Main().FileName = QStringLiteral("/before.txt");
    const QStringList before = QDir(dir_.path()).entryList(QDir::Files);
    answerer.Then(Cancel);
    windows.Choose(qPrintable(command));
    QVERIFY(answerer.AllAnswered());
    QCOMPARE(answerer.Unexpected(), 0);
    QCOMPARE(windows.Main().FileName, QStringLiteral("/before.txt"));
    QCOMPARE(windows.Main().Listing().Bytes(), std::string("\r\n"));
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), before);
  }

  // First shown: an empty name and "全てのファイル(*.*)"; later: the path and
  // the filter of the last confirmation of the same dialog, kept apart from
  // the other dialog's.
  void dialogsRememberTheirLastConfirmation() {
    TWindows windows;
    TModalAnswerer answerer;
    const QStringList filters = TListingFileDialog::NameFilters();
    QCOMPARE(filters, (QStringList{"テキストファイル(*.txt)", "全てのファイル(*.*)"}));
    TDialogSeen first, second, afterCancel, open;
    answerer.Then(TypeAndConfirm(dir_.filePath("one.txt"), &first, filters[0]));
    windows.Click("Button2");
    answerer.Then([&](QWidget* widget) {
      TypeAndConfirm({}, &afterCancel)(widget);  // records only
      qobject_cast<QFileDialog*>(widget)->selectNameFilter(filters[1]);
      qobject_cast<QFileDialog*>(widget)->reject();
    });
    windows.Click("Button2");
    answerer.Then(TypeAndConfirm(dir_.filePath("two.txt"), &second));
    windows.Click("Button2");
    answerer.Then([&](QWidget* widget) {
      TypeAndConfirm({}, &open)(widget);
      qobject_cast<QFileDialog*>(widget)->reject();
    });
    windows.Choose("Open1");
    QVERIFY(answerer.AllAnswered());
    QCOMPARE(answerer.Unexpected(), 0);
    QCOMPARE(first.Filter, filters[1]);
    QCOMPARE(first.Name, QString());
    QCOMPARE(afterCancel.Filter, filters[0]);
    QCOMPARE(afterCancel.Name, QStringLiteral("one.txt"));
    QCOMPARE(afterCancel.Folder, QDir(dir_.path()).absolutePath());
    QCOMPARE(second.Filter, filters[0]);
    QCOMPARE(second.Name, QStringLiteral("one.txt"));
    QCOMPARE(windows.Main().FileName, dir_.filePath("two.txt"));
    QCOMPARE(open.Filter, filters[1]);
    QCOMPARE(open.Name, QString());
    QCOMPARE(windows.Main().SaveDialog1->defaultSuffix(), QStringLiteral("txt"));
    QVERIFY(windows.Main().SaveDialog1->testOption(QFileDialog::DontConfirmOverwrite));
    QCOMPARE(windows.Main().SaveDialog1->parent(), &windows.Main());
    QCOMPARE(windows.Main().OpenDialog1->parent(), &windows.Main());
    QCOMPARE(windows.Main().OpenDialog1->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(windows.Main().SaveDialog1->acceptMode(), QFileDialog::AcceptSave);
  }
};

QTEST_MAIN(ListingFilesTest)
#include "listing_files_test.moc"
