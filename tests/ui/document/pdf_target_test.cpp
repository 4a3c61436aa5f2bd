// Printing to a PDF file never writes over a document: the prompt proposes "<name>.pdf",
// adds ".pdf" to any other name, refuses an open document (also through a link) and a file
// that is not a PDF, and the PDF written gets ordinary permissions.

#include "core/app/messages.h"
#include "ui/document/document_io.h"
#include "ui/document/tarvellite_doc.h"
#include "ui/document/tarvellite_view.h"
#include "ui/document/view_host.h"

#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace tarvellite;
using namespace tarvellite::ui;

class PdfTargetTest : public QObject {
    Q_OBJECT
  private slots:
    void quickPrintProposesAPdfNameAndKeepsTheDocument_data();
    void quickPrintProposesAPdfNameAndKeepsTheDocument();
};

namespace {

QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

void PdfTargetTest::quickPrintProposesAPdfNameAndKeepsTheDocument_data() {
    QTest::addColumn<QStringList>("answers"); // names typed into the prompt, one per asking
    QTest::addColumn<QString>("written");     // the PDF expected, or empty
    QTest::addColumn<int>("refusals");        // messages refusing a name

    QTest::newRow("proposed name") << QStringList{"@"} << "doc1.pdf" << 0;
    QTest::newRow("another name") << QStringList{"out.pdf"} << "out.pdf" << 0;
    QTest::newRow("no extension") << QStringList{"out"} << "out.pdf" << 0;
    QTest::newRow("the document's name") << QStringList{"doc1.tvl"} << "doc1.tvl.pdf" << 0;
    QTest::newRow("the document, then a pdf")
        << QStringList{"doc1.tvl.pdf.link", "fine.pdf"} << "fine.pdf" << 1;
    QTest::newRow("another open document") << QStringList{"other.pdf"} << "" << 1;
    QTest::newRow("not a pdf") << QStringList{"notes.pdf"} << "" << 1;
    QTest::newRow("an earlier pdf") << QStringList{"old.pdf"} << "old.pdf" << 0;
}

void PdfTargetTest::quickPrintProposesAPdfNameAndKeepsTheDocument() {
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("a printer is installed here");
    QFETCH(QStringList, answers);
    QFETCH(QString, written);
    QFETCH(int, refusals);

    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("doc1.tvl"));
    const QByteArray documentBytes = "TVL document bytes";
    writeFile(document, documentBytes);
    // A PDF-named file that is another open document, a link to the document, a text file
    // named .pdf and an earlier PDF.
    writeFile(dir.filePath(QStringLiteral("other.pdf")), "{\\rtf1 other}");
    QVERIFY(QFile::link(document, dir.filePath(QStringLiteral("doc1.tvl.pdf.link.pdf"))));
    writeFile(dir.filePath(QStringLiteral("notes.pdf")), "just notes");
    writeFile(dir.filePath(QStringLiteral("old.pdf")), "%PDF-1.4 old");
    QFile::setPermissions(dir.filePath(QStringLiteral("old.pdf")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    BasicViewHost host;
    host.openPaths = {document, dir.filePath(QStringLiteral("other.pdf"))};
    CTarvelLiteDoc doc;
    doc.setPath(document);
    doc.setTitle(QStringLiteral("doc1.tvl"));
    CTarvelLiteView view(&doc, &host);
    view.initialUpdate();
    view.setPlainText(QStringLiteral("to be printed"));

    QStringList proposed;
    qsizetype asked = 0;
    const FileNamePrompter previous =
        setFileNamePrompter([&](QWidget *, QString &name, const QString &, bool forOpen) {
            if (forOpen || asked >= answers.size())
                return false;
            proposed << QFileInfo(name).fileName();
            const QString answer = answers.at(asked++);
            name = answer == QLatin1String("@") ? name : dir.filePath(answer);
            return true;
        });
    QStringList messages;
    {
        ScopedMessagePresenter scope([&](const Message &m) {
            messages << QString::fromStdString(m.text);
            return m.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : m.defaultAnswer;
        });
        const mode_t mask = ::umask(022);
        view.printDirect();
        ::umask(mask);
    }
    setFileNamePrompter(previous);

    QCOMPARE(proposed.first(), QStringLiteral("doc1.pdf"));
    QCOMPARE(messages.filter(QStringLiteral("Choose another name for the PDF")).size(), refusals);
    // The document is never touched, and nothing is written beside what was asked for.
    QCOMPARE(contents(document), documentBytes);
    QCOMPARE(contents(dir.filePath(QStringLiteral("other.pdf"))), QByteArray("{\\rtf1 other}"));
    QCOMPARE(contents(dir.filePath(QStringLiteral("notes.pdf"))), QByteArray("just notes"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(),
             5 + (written.isEmpty() || written == "old.pdf" ? 0 : 1));
    if (written.isEmpty())
        return;
    const QString pdf = dir.filePath(written);
    QVERIFY(contents(pdf).startsWith("%PDF-"));
    QVERIFY(contents(pdf).size() > 100);
    // A new PDF is readable by others as any saved file; a replaced one keeps its permissions.
    const QFile::Permissions expected =
        written == QLatin1String("old.pdf")
            ? QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
            : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    QCOMPARE(QFile::permissions(pdf) & ~(QFile::ReadUser | QFile::WriteUser), expected);
}

QTEST_MAIN(PdfTargetTest)
#include "pdf_target_test.moc"
