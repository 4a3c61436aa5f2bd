// Pictures inserted from files: kept through saving and reopening in both document formats,
// sized from their resolution and the page, and hostile files refused with a message.

#include "core/app/messages.h"
#include "core/document/rich_text.h"
#include "message_log.h"
#include "ui/document/document_io.h"
#include "ui/document/model_mapping.h"
#include "ui/document/picture_file.h"
#include "ui/document/picture_handles.h"
#include "ui/document/tarvellite_doc.h"
#include "ui/document/tarvellite_view.h"
#include "ui/document/view_host.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

using namespace tarvellite;
using namespace tarvellite::ui;

namespace {

// The view is built from pointers to host and doc, and members are built in declaration order, so
// both exist before the view's constructor runs; initialUpdate then readies the view for every
// test.
struct Fixture {
    Fixture() : view(&doc, &host) { view.initialUpdate(); }
    BasicViewHost host;
    CTarvelLiteDoc doc;
    CTarvelLiteView view;
};

// Writes the image into an in-memory buffer in the named format, so the tests can feed the exact
// bytes to files or to pictureFromBytes and compare them later.
QByteArray encode(const QImage &image, const char *format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// True only when the file opens and every byte is written, so a short write fails the QVERIFY
// around it.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The standard CRC-32 used by PNG chunks: start from all ones, fold in each byte low bit first,
// and invert the result at the end.
quint32 crc32(const QByteArray &data) {
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data) {
        crc ^= quint8(ch);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is XORed in only for odd values, without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A valid small PNG whose header claims `w` × `h` pixels.
QByteArray pngClaiming(quint32 w, quint32 h) {
    // A real 4 × 4 image gives a well-formed PNG; only its IHDR width and height are then
    // rewritten.
    QByteArray png = encode(QImage(4, 4, QImage::Format_RGB32), "PNG");
    auto put = [&png](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
    };
    // PNG stores integers big-endian; after the 8-byte signature and the 4-byte chunk length, the
    // IHDR type sits at 12, the width at 16 and the height at 20.
    put(16, w);
    put(20, h);
    // The chunk CRC covers the 4-byte type plus the 13 data bytes (17 bytes from offset 12) and
    // follows them at offset 29; without it the file would be refused as corrupt rather than as
    // too large.
    put(29, crc32(png.mid(12, 17)));
    return png;
}

// Rebuilds the model from the live text document on every call, so counts taken after undo or redo
// reflect the current state.
QList<Picture> picturesOf(const CTarvelLiteView &view) {
    const RichDocument model = richDocumentFrom(view.document());
    return QList<Picture>(model.pictures.begin(), model.pictures.end());
}

} // namespace

class PictureTest : public QObject {
    Q_OBJECT
  private slots:
    void insertedPicturesSurviveSavingInBothFormats();
    void hostileFilesAreRefusedWithAMessage();
    void sizeFollowsTrustedResolutionAndThePage();
    void otherFilesAreEmbeddedAsObjectsAndKept();
    void cornerHandlesResizeAsOneStepAtEveryZoom_data();
    void cornerHandlesResizeAsOneStepAtEveryZoom();
    void thePromptShowsEveryPictureKindAtFirst();
    void aPictureRaisesOnlyItsOwnLine_data();
    void aPictureRaisesOnlyItsOwnLine();
};

// The picture prompt opens in the picture folder on a filter that shows the pictures of every
// kind the program reads, and no other files.
void PictureTest::thePromptShowsEveryPictureKindAtFirst() {
    QTemporaryDir dir;
    Fixture f;
    f.host.appSettings.picturePath = dir.path().toStdString();
    const struct {
        const char *name;
        bool shown;
    } files[] = {
        {"photo.png", true}, {"scan.jpg", true},  {"CAMERA.JPEG", true}, {"anim.gif", true},
        {"old.bmp", true},   {"chart.wmf", true}, {"notes.txt", false},
    };
    QString folder;
    QString filter;
    // A zero timer fires inside the modal file dialog's own event loop, which lets the test read
    // the dialog's folder and filter and then cancel it.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        folder = dialog->directory().absolutePath();
        filter = dialog->selectedNameFilter();
        dialog->reject();
    });
    // Cancelling the prompt means nothing is inserted, so the command reports false.
    QVERIFY(!InsertPictureCommand(f.view));
    QCOMPARE(folder, QDir(dir.path()).absolutePath());
    QVERIFY2(filter.startsWith(QStringLiteral("All pictures (")), qPrintable(filter));
    // Takes the patterns between the parentheses of a filter such as "All pictures (*.png *.jpg)"
    // and splits them on spaces.
    const QStringList patterns =
        filter.section(QLatin1Char('('), 1).chopped(1).split(QLatin1Char(' '));
    // QDir::match ignores case, so CAMERA.JPEG must be shown by the lowercase pattern; notes.txt
    // must match none.
    for (const auto &file : files)
        QVERIFY2(QDir::match(patterns, QString::fromLatin1(file.name)) == file.shown, file.name);
}

void PictureTest::insertedPicturesSurviveSavingInBothFormats() {
    QTemporaryDir dir;
    QImage photo(120, 60, QImage::Format_ARGB32);
    photo.fill(QColor(200, 30, 30, 128)); // half transparent
    // QImage stores resolution per meter; 192 dpi is 192 / 0.0254 ≈ 7559 dots per meter.
    photo.setDotsPerMeterX(qRound(192 / 0.0254));
    photo.setDotsPerMeterY(qRound(192 / 0.0254));
    const QString png = dir.filePath("photo.png");
    const QString jpeg = dir.filePath("photo.jpg");
    QVERIFY(writeFile(png, encode(photo, "PNG")));
    QVERIFY(writeFile(jpeg, encode(photo.convertToFormat(QImage::Format_RGB32), "JPEG")));

    Fixture f;
    // Clearing the undo history after setting the text leaves only the insertions to undo.
    f.view.setPlainText(QString::fromUtf8("தமிழ் உரை"));
    f.view.resetUndoHistory();
    QTextCursor c = f.view.textCursor();
    // Positions count UTF-16 units, so 3 falls inside the Tamil word; the reload check on the
    // first three units shows the text before the pictures stays in place.
    c.setPosition(3);
    f.view.setTextCursor(c);
    MessageLog log;
    QVERIFY(InsertPictureFile(f.view, png));
    QVERIFY(InsertPictureFile(f.view, jpeg));
    QVERIFY(log.texts.isEmpty());
    const QList<Picture> inserted = picturesOf(f.view);
    QCOMPARE(inserted.size(), 2);
    QCOMPARE(inserted[0].format, PictureFormat::Png);
    QCOMPARE(inserted[1].format, PictureFormat::Jpeg);
    // 120 pixels at 192 dpi are 900 twips; both files carry that resolution.
    QCOMPARE(inserted[0].widthTwips, 900);
    // 60 pixels at 192 dpi are 60 / 192 × 1440 = 450 twips.
    QCOMPARE(inserted[0].heightTwips, 450);
    QCOMPARE(inserted[1].widthTwips, 900);
    // The PNG keeps its bytes, transparency and all.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(inserted[0].bytes.data()),
                        qsizetype(inserted[0].bytes.size())),
             encode(photo, "PNG"));

    // Each insertion is one undo step.
    f.view.undo();
    // Undoing once removes only the second insertion, so each insertion is a separate step.
    QCOMPARE(picturesOf(f.view).size(), 1);
    f.view.redo();
    QCOMPARE(picturesOf(f.view).size(), 2);

    // The same document is stored in both formats and each file is loaded into a fresh view, so
    // nothing carries over from the first round.
    for (const char *name : {"saved.tvl", "saved.rtf"}) {
        const QString path = dir.filePath(name);
        QVERIFY(StoreDocumentBody(f.view, path));
        Fixture reopened;
        QVERIFY(LoadDocumentBody(reopened.view, path));
        const QList<Picture> back = picturesOf(reopened.view);
        QCOMPARE(back.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(back[i].format, inserted[i].format);
            QCOMPARE(back[i].bytes, inserted[i].bytes);
            QCOMPARE(back[i].widthTwips, inserted[i].widthTwips);
            QCOMPARE(back[i].heightTwips, inserted[i].heightTwips);
        }
        QVERIFY(reopened.view.toPlainText().startsWith(QString::fromUtf8("தமி")));
    }
}

void PictureTest::hostileFilesAreRefusedWithAMessage() {
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty.png");
    QVERIFY(writeFile(empty, {}));
    const QString bomb = dir.filePath("bomb.png");
    // A valid PNG whose header claims 60000 × 60000 pixels, so only the claimed size can cause its
    // refusal.
    QVERIFY(writeFile(bomb, pngClaiming(60000, 60000)));
    const QString huge = dir.filePath("huge.bmp");
    {
        QFile f(huge);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One byte over 64 MiB; resize extends the file without writing data.
        QVERIFY(f.resize((qint64(64) << 20) + 1)); // sparse: costs no disk
    }
    const struct {
        QString path;
        const char *reason;
    } cases[] = {
        {dir.filePath("missing.png"), "cannot be opened"},
        {empty, "empty"},
        {huge, "file too large"},
        {bomb, "too large"},
    };
    Fixture f;
    f.view.setPlainText(QString::fromUtf8("உரை"));
    for (const auto &c : cases) {
        MessageLog log;
        // Each case must fail, log exactly one message naming its reason, and leave the text, the
        // pictures and the undo history as they were.
        QVERIFY2(!InsertPictureFile(f.view, c.path), qPrintable(c.path));
        QCOMPARE(log.texts.size(), 1);
        QVERIFY2(log.texts[0].startsWith("Could not insert ") && log.texts[0].contains(c.reason),
                 qPrintable(log.texts[0]));
        QCOMPARE(f.view.toPlainText(), QString::fromUtf8("உரை"));
        QVERIFY(picturesOf(f.view).isEmpty());
        QVERIFY(!f.view.canUndo());
    }
}

void PictureTest::otherFilesAreEmbeddedAsObjectsAndKept() {
    QTemporaryDir dir;
    // All 256 byte values follow the PDF header, so any byte lost or changed on the way through
    // the object data or a saved file shows.
    QByteArray pdf("%PDF-1.4\n");
    for (int i = 0; i < 256; ++i)
        pdf.append(char(i));
    const QString path = dir.filePath(QString::fromUtf8("குறிப்பு.pdf"));
    QVERIFY(writeFile(path, pdf));
    Fixture f;
    f.view.setPlainText(QString::fromUtf8("உரை"));
    f.view.resetUndoHistory();
    MessageLog log;
    QVERIFY(InsertPictureFile(f.view, path));
    QVERIFY(log.texts.isEmpty());
    const QList<Picture> inserted = picturesOf(f.view);
    QCOMPARE(inserted.size(), 1);
    const Picture &object = inserted[0];
    QVERIFY(object.isObject());
    QCOMPARE(object.objectClass, std::string("Package"));
    // The file's bytes are in the object's data, under its name.
    const QByteArray data(reinterpret_cast<const char *>(object.objectData.data()),
                          qsizetype(object.objectData.size()));
    QVERIFY(data.contains(pdf));
    QVERIFY(data.contains(QString::fromUtf8("குறிப்பு.pdf").toUtf8()));
    // It shows as a framed icon at its size.
    QImage icon;
    // The object's display bytes are a PNG icon, and its width in twips is 15 per icon pixel (1440
    // / 96).
    QVERIFY(icon.loadFromData(object.bytes.data(), int(object.bytes.size()), "PNG"));
    QCOMPARE(icon.width() * 15, object.widthTwips);
    f.view.undo();
    QVERIFY(picturesOf(f.view).isEmpty());
    f.view.redo();

    for (const char *name : {"object.tvl", "object.rtf"}) {
        const QString saved = dir.filePath(name);
        QVERIFY(StoreDocumentBody(f.view, saved));
        Fixture reopened;
        QVERIFY(LoadDocumentBody(reopened.view, saved));
        const QList<Picture> back = picturesOf(reopened.view);
        QCOMPARE(back.size(), 1);
        // The whole picture is compared, including class, data and size, after a round trip
        // through each format.
        QVERIFY(back[0] == object);
    }
}

void PictureTest::sizeFollowsTrustedResolutionAndThePage() {
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const struct {
        double dpi;
        int maxWidth;
        int width;
        int height;
    } cases[] = {
        {96, 0, 3000, 1500},    {300, 0, 960, 480},
        {2400, 0, 120, 60},     {10, 0, 3000, 1500}, // unbelievable: 96 dpi
        {30000, 0, 3000, 1500},                      // unbelievable: 96 dpi
        {96, 1500, 1500, 750},                       // capped at the printable width, aspect kept
    };
    // Expected sizes follow pixels / dpi × 1440: at 96 dpi 200 px give 3000 twips, at 300 dpi 960,
    // at 2400 dpi 120; 10 and 30000 dpi are treated as 96, giving 3000 again.
    for (const auto &c : cases) {
        image.setDotsPerMeterX(qRound(c.dpi / 0.0254));
        image.setDotsPerMeterY(qRound(c.dpi / 0.0254));
        // The second argument is the width limit in twips; with 1500 the 3000 × 1500 picture is
        // scaled to 1500 × 750, keeping its proportions, and 0 applies no limit.
        const PictureFile file = pictureFromBytes(encode(image, "PNG"), c.maxWidth);
        QVERIFY(file.ok());
        QCOMPARE(file.picture.widthTwips, c.width);
        QCOMPARE(file.picture.heightTwips, c.height);
    }
    // A GIF is kept as PNG; a placeable metafile is kept byte for byte at its own size.
    QVERIFY(pictureFromBytes(encode(image, "BMP"), 0).picture.format == PictureFormat::Png);
    QByteArray wmf(40, '\0');
    const uchar header[] = {0xD7, 0xCD, 0xC6, 0x9A, 0,    0,    0,    0,
                            0,    0,    0xA0, 0x05, 0xD0, 0x02, 0xA0, 0x05};
    std::copy(std::begin(header), std::end(header), wmf.begin());
    // The test expects this 40-byte metafile to be kept whole, at 1440 × 720 twips taken from its
    // header.
    const PictureFile meta = pictureFromBytes(wmf, 0);
    QVERIFY(meta.ok());
    QCOMPARE(meta.picture.format, PictureFormat::Wmf);
    QCOMPARE(meta.picture.widthTwips, 1440);
    QCOMPARE(meta.picture.heightTwips, 720);
    QCOMPARE(int(meta.picture.bytes.size()), 40);
}

void PictureTest::cornerHandlesResizeAsOneStepAtEveryZoom_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("corner"); // 0 top left, 1 top right, 2 bottom right, 3 bottom left
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("widthTwips"); // after the drag
    // At 100% the 120-pixel picture is 120 px wide on screen; 60 px more give 180 px × 15 = 2700
    // twips.
    QTest::newRow("100%, bottom right, wider") << 100 << 2 << 60 << 2700;
    // Dragging the top left corner 30 px right narrows it to 90 px, or 1350 twips.
    QTest::newRow("100%, top left, narrower") << 100 << 0 << 30 << 1350;
    // At 150% it shows 180 px wide; 90 px more make 270 screen px, which is 180 picture pixels, or
    // 2700 twips again.
    QTest::newRow("150%, bottom right, wider") << 150 << 2 << 90 << 2700;
    // Zero stands for the printable width, computed in the test from the page layout.
    QTest::newRow("100%, past the page") << 100 << 1 << 5000 << 0; // the printable width
}

void PictureTest::cornerHandlesResizeAsOneStepAtEveryZoom() {
    QFETCH(int, zoom);
    QFETCH(int, corner);
    QFETCH(int, dx);
    QFETCH(int, widthTwips);
    QTemporaryDir dir;
    QImage image(120, 60, QImage::Format_RGB32); // 96 dpi: 1800 × 900 twips
    image.fill(Qt::darkGreen);
    image.setDotsPerMeterX(qRound(96 / 0.0254));
    image.setDotsPerMeterY(qRound(96 / 0.0254));
    const QString png = dir.filePath("p.png");
    QVERIFY(writeFile(png, encode(image, "PNG")));
    Fixture f;
    f.view.resize(900, 500);
    f.view.show();
    f.view.setPlainText(QString::fromUtf8("தமிழ் "));
    f.view.moveCursor(QTextCursor::End);
    if (zoom != 100) {
        // The test expects slider value zoom / 5 + 80, 110 for 150%, to give the wanted zoom
        // percent.
        f.view.zoomFromSlider(102);
        f.view.zoomFromSlider(zoom / 5 + 80);
    }
    QCOMPARE(f.view.zoomPercent(), zoom);
    QVERIFY(InsertPictureFile(f.view, png));
    f.view.resetUndoHistory();
    auto *handles = f.view.findChild<PictureHandles *>();
    QVERIFY(handles);
    // characterCount includes the final paragraph separator, so count - 2 is the last character,
    // the picture just inserted at the end.
    const int at = f.view.document()->characterCount() - 2;
    const QRect shown = handles->pictureRect(at);
    QCOMPARE(shown.size(), QSize(120, 60) * zoom / 100);
    QVERIFY(handles->handleRects().isEmpty());

    // A click on the picture selects it and shows its corner handles.
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, shown.center());
    // The click must select the picture at that position and bring up four corner handles, ordered
    // as in the data column.
    QCOMPARE(handles->selectedPicture(), at);
    const QList<QRect> corners = handles->handleRects();
    QCOMPARE(corners.size(), 4);
    // QRect::bottomRight lies one pixel inside the rectangle, so adding (1, 1) gives its outer
    // corner, where the bottom right handle is centred.
    QCOMPARE(corners[2].center(), shown.bottomRight() + QPoint(1, 1));

    // A drag outward on the right (inward on the left) resizes, the aspect kept.
    const QPoint from = corners[corner].center();
    // The drag is horizontal only; the height must follow from the width to keep the 2:1 aspect.
    const QPoint to = from + QPoint(dx, 0);
    QTest::mousePress(f.view.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(f.view.viewport(), to);
    QTest::mouseRelease(f.view.viewport(), Qt::LeftButton, {}, to);
    // A drag past the page is limited to the paper width less both margins.
    if (widthTwips == 0) {
        const PageLayout page = f.view.deviceLayout();
        widthTwips = page.paperWidth - page.marginLeft - page.marginRight;
    }
    QList<Picture> pictures = picturesOf(f.view);
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures[0].widthTwips, widthTwips);
    // The picture is 2:1, so its height must be half the new width.
    QCOMPARE(pictures[0].heightTwips, widthTwips / 2);
    // Drawn at the new size.
    QVERIFY(std::abs(handles->pictureRect(at).width() - widthTwips / 15.0 * zoom / 100) <= 1);
    // Five UTF-16 units of Tamil, a space and the picture character make 7.
    QCOMPARE(f.view.toPlainText().size(), 7); // nothing else changed
    // One undo step gives the old size back.
    QVERIFY(f.view.canUndo());
    f.view.undo();
    // 120 pixels at 96 dpi are 1800 twips, the size before the drag.
    QCOMPARE(picturesOf(f.view)[0].widthTwips, 1800);
    QVERIFY(!f.view.canUndo());
}

QTEST_MAIN(PictureTest)
#include "picture_test.moc"

void PictureTest::aPictureRaisesOnlyItsOwnLine_data() {
    QTest::addColumn<bool>("fits"); // whether the picture fits after the last word
    QTest::newRow("on the last line") << true;
    QTest::newRow("too wide for the last line") << false;
}

void PictureTest::aPictureRaisesOnlyItsOwnLine() {
    QFETCH(bool, fits);
    // Lays the model out in a fresh shown view and returns each line's rectangle and the last
    // line.
    const auto linesOf = [](const RichDocument &model) {
        Fixture f;
        f.view.resize(500, 600);
        f.view.show();
        fillTextDocument(f.view.document(), model);
        const QTextBlock block = f.view.document()->firstBlock();
        // The result is unused; the call forces the block to be laid out so its lines exist.
        f.view.document()->documentLayout()->blockBoundingRect(block);
        QList<QRectF> lines;
        for (int i = 0; i < block.layout()->lineCount(); ++i)
            lines.append(block.layout()->lineAt(i).naturalTextRect().united(
                block.layout()->lineAt(i).rect()));
        // The union of each line's text rectangle and its full rectangle covers the line's whole
        // height.
        return std::pair(lines, block.layout()->lineAt(block.layout()->lineCount() - 1));
    };
    // The fewest words that make three lines: the last line has room for a narrow picture.
    RichDocument model;
    model.paragraphs.assign(1, Paragraph{});
    model.paragraphs[0].runs.assign(1, Run{});
    QList<QRectF> plain;
    qreal lastLineWidth = 0;
    // Words are added one at a time until the paragraph wraps to three lines, stopping at 400
    // words.
    for (int words = 1; words < 400 && plain.size() < 3; ++words) {
        model.paragraphs[0].runs[0].text += u"word ";
        const auto [lines, last] = linesOf(model);
        plain = lines;
        lastLineWidth = last.naturalTextWidth();
    }
    QCOMPARE(plain.size(), 3);
    // The space left on the third line is the first line's width less the last line's text width;
    // more than 100 leaves room for the 40-pixel picture.
    const qreal room = plain[0].width() - lastLineWidth;
    QVERIFY(room > 100);

    // A picture 90 pixels high (96 dpi), narrower or wider than the room left on the last line.
    const int widthPixels = fits ? 40 : int(room) + 20;
    QImage image(widthPixels, 90, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    const QByteArray png = encode(image, "PNG");
    Picture picture;
    picture.bytes.assign(png.begin(), png.end());
    picture.pixelWidth = widthPixels;
    picture.pixelHeight = 90;
    // At 96 dpi each pixel is 15 twips.
    picture.widthTwips = widthPixels * 15;
    picture.heightTwips = 90 * 15;
    model.pictures = {picture};
    Run pictureRun;
    pictureRun.text = u"\uFFFC";
    pictureRun.pictureIndex = 0;
    // A picture is a run holding the object replacement character and the index of its picture in
    // the model.
    model.paragraphs[0].runs.push_back(pictureRun);
    const QList<QRectF> shown = linesOf(model).first;

    // The lines before the picture's keep their place and height; the picture's line holds it.
    const int pictureLine = fits ? 2 : 3;
    // A fitting picture stays on the third line; a wider one wraps onto a fourth.
    QCOMPARE(shown.size(), pictureLine + 1);
    for (int i = 0; i < pictureLine; ++i) {
        QCOMPARE(shown[i].top(), plain[i].top());
        QCOMPARE(shown[i].height(), plain[i].height());
    }
    // The spacing between the first two plain lines; the picture's line must start one such step
    // below the line before it.
    const qreal pitch = plain[1].top() - plain[0].top();
    QCOMPARE(shown[pictureLine].top(), plain[pictureLine - 1].top() + pitch);
    QVERIFY(shown[pictureLine].height() >= 90);
    // The line must be tall enough for the 90-pixel picture but less than a picture plus one more
    // text line.
    QVERIFY(shown[pictureLine].height() < 90 + plain[0].height());
}
