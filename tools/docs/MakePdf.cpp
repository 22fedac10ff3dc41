// korvane_make_pdf SOURCE.md OUTPUT.pdf: turns one of the manuals' Markdown
// sources into an A4 PDF: a title page, a table of contents, the text with
// its pictures, every chapter on a new page, and a footer with the
// document's name and the page number on every page but the title page.
//
// The source opens with a title block of "% key: value" lines: title,
// subtitle, edition and contents (the heading of the table of contents, in
// the document's language). Pictures are named relative to the source's
// folder; a missing picture fails the run, so that a broken link fails the
// build rather than leaving a gap on a page.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

namespace {

// Device units: the writer's resolution, so that the layout, the fonts
// and the pictures all measure in the same pixels.
constexpr int kDpi = 300;
constexpr double kMillimetre = kDpi / 25.4;
constexpr double kPageWidth = 210.0 * kMillimetre;
constexpr double kPageHeight = 297.0 * kMillimetre;
constexpr double kMarginSide = 22.0 * kMillimetre;
constexpr double kMarginTop = 20.0 * kMillimetre;
constexpr double kMarginBottom = 24.0 * kMillimetre;
constexpr double kBodyWidth = kPageWidth - 2 * kMarginSide;
constexpr double kBodyHeight = kPageHeight - kMarginTop - kMarginBottom;
// A screenshot is shown at the size it has on a 96-dpi screen, reduced to
// fit the text width.
constexpr double kPictureScale = double(kDpi) / 96.0;

const QColor kHeadingColour(0x1f, 0x3a, 0x5f);
const QColor kRuleColour(0x9a, 0xa8, 0xb8);
const QColor kCodeBackground(0xf0, 0xf2, 0xf5);

struct TitleBlock {
    QString title;
    QString subtitle;
    QString edition;
    QString contents;
};

struct ContentsEntry {
    int level = 1;
    QString text;
    int page = 0; // of the body, from 0
};

void fail(const QString& message)
{
    std::fprintf(stderr, "korvane_make_pdf: %s\n", message.toLocal8Bit().constData());
    std::exit(1);
}

// Takes the leading "% key: value" lines off the text.
TitleBlock takeTitleBlock(QString& text)
{
    TitleBlock block;
    QMap<QString, QString*> keys {{QStringLiteral("title"), &block.title},
                                  {QStringLiteral("subtitle"), &block.subtitle},
                                  {QStringLiteral("edition"), &block.edition},
                                  {QStringLiteral("contents"), &block.contents}};
    while (text.startsWith(QLatin1Char('%'))) {
        const int end = text.indexOf(QLatin1Char('\n'));
        const QString line = text.mid(1, end < 0 ? -1 : end - 1).trimmed();
        text = end < 0 ? QString() : text.mid(end + 1);
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0 && keys.contains(line.left(colon).trimmed()))
            *keys[line.left(colon).trimmed()] = line.mid(colon + 1).trimmed();
    }
    if (block.title.isEmpty())
        fail(QStringLiteral("the source has no \"% title:\" line"));
    return block;
}

QFont bodyFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    // Without ligatures the PDF's text reads as it is written ("ffi" stays
    // three letters) when it is searched or copied.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Marks the paragraph of a figure: a picture with its caption.
constexpr int kFigureProperty = QTextFormat::UserProperty + 1;

// Pictures from the source's folder, shown at their screen size or the text
// width, whichever is smaller. A paragraph that holds only a picture is
// a figure: its alternative text becomes the caption below it, in the same
// paragraph, so that the two share a page.
void placePictures(QTextDocument& document, const QString& folder)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString caption;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            if (!format.isValid())
                continue;
            caption = format.property(QTextFormat::ImageAltText).toString().trimmed();
            const QString name = format.name();
            const QImage image(folder + QLatin1Char('/') + name);
            if (image.isNull())
                fail(QStringLiteral("cannot read the picture %1").arg(folder + QLatin1Char('/') + name));
            document.addResource(QTextDocument::ImageResource, QUrl(name), image);
            double width = image.width() * kPictureScale;
            double height = image.height() * kPictureScale;
            const double limit = std::min(kBodyWidth / width, kBodyHeight * 0.62 / height);
            if (limit < 1.0) {
                width *= limit;
                height *= limit;
            }
            // Like tab positions, image sizes count in 96-dpi units.
            format.setWidth(std::floor(width / kPictureScale));
            format.setHeight(std::floor(height / kPictureScale));
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
        // A paragraph that holds only a picture is centred, with room below.
        const QString text = block.text().trimmed();
        if (text.size() == 1 && text.at(0) == QChar::ObjectReplacementCharacter) {
            QTextCursor cursor(block);
            QTextBlockFormat format = block.blockFormat();
            format.setAlignment(Qt::AlignHCenter);
            format.setTopMargin(2.0 * kMillimetre);
            format.setBottomMargin(3.0 * kMillimetre);
            format.setProperty(kFigureProperty, true);
            cursor.setBlockFormat(format);
            if (!caption.isEmpty()) {
                QTextCharFormat captionFormat;
                captionFormat.setFontItalic(true);
                captionFormat.setFontPointSize(8.5);
                captionFormat.setForeground(kHeadingColour);
                cursor.movePosition(QTextCursor::EndOfBlock);
                cursor.insertText(QString(QChar::LineSeparator), captionFormat);
                cursor.insertText(caption, captionFormat);
            }
        }
    }
}

// Chapters on new pages, headings coloured, paragraph spacing, code blocks
// shaded; returns the headings of levels 1 and 2 for the contents.
std::vector<QTextBlock> styleBlocks(QTextDocument& document)
{
    std::vector<QTextBlock> headings;
    bool first = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        const int level = format.headingLevel();
        if (level > 0) {
            if (level == 1 && !first)
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            first = false;
            format.setTopMargin((level == 1 ? 0.0 : level == 2 ? 6.0 : 4.0) * kMillimetre);
            format.setBottomMargin((level == 1 ? 5.0 : 2.0) * kMillimetre);
            cursor.setBlockFormat(format);
            // The reader's size adjustment would win over a point size.
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            QTextCharFormat characters = block.begin().atEnd() ? QTextCharFormat()
                                                                : block.begin().fragment().charFormat();
            characters.clearProperty(QTextFormat::FontSizeAdjustment);
            characters.setForeground(kHeadingColour);
            characters.setFontPointSize(level == 1 ? 20.0 : level == 2 ? 14.0 : 11.5);
            characters.setFontWeight(QFont::Bold);
            cursor.setCharFormat(characters);
            if (level <= 2)
                headings.push_back(block);
            continue;
        }
        if (format.nonBreakableLines() || format.hasProperty(QTextFormat::BlockCodeFence)) {
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            QTextCharFormat characters;
            characters.setFontFamily(QStringLiteral("DejaVu Sans Mono"));
            characters.setFontPointSize(8.5);
            cursor.mergeCharFormat(characters);
            cursor.clearSelection();
            // The margins above and below the block are styleCode's.
            format.setBackground(kCodeBackground);
            format.setLeftMargin(3.0 * kMillimetre);
            cursor.setBlockFormat(format);
            continue;
        }
        if (!block.textList() && !cursor.currentTable()) {
            format.setBottomMargin(2.2 * kMillimetre);
            format.setLineHeight(112, QTextBlockFormat::ProportionalHeight);
            cursor.setBlockFormat(format);
        } else if (block.textList()) {
            format.setBottomMargin(0.8 * kMillimetre);
            cursor.setBlockFormat(format);
        }
    }
    return headings;
}

// Inline code in the fixed font (the reader only marks it fixed-pitch), and
// the empty line a fenced block ends with taken out.
void styleCode(QTextDocument& document)
{
    const QString fixedFamily = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.fontFixedPitch() && format.fontFamily() != fixedFamily)
                continue;
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            QTextCharFormat characters;
            characters.setFontFamily(QStringLiteral("DejaVu Sans Mono"));
            characters.setFontPointSize(9.0);
            cursor.mergeCharFormat(characters);
        }
    }
    for (QTextBlock block = document.begin(); block.isValid();) {
        const QTextBlock next = block.next();
        const QTextBlockFormat format = block.blockFormat();
        if ((format.nonBreakableLines() || format.hasProperty(QTextFormat::BlockCodeFence)) && block.text().isEmpty() &&
            block.previous().isValid()) {
            QTextCursor cursor(block);
            cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        block = next;
    }
    // Room above and below a whole fenced block, none between its lines.
    const auto isCode = [](const QTextBlock& block) {
        return block.isValid() && (block.blockFormat().nonBreakableLines() ||
                                   block.blockFormat().hasProperty(QTextFormat::BlockCodeFence));
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!isCode(block))
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.setTopMargin(isCode(block.previous()) ? 0.0 : 1.5 * kMillimetre);
        format.setBottomMargin(isCode(block.next()) ? 0.0 : 3.0 * kMillimetre);
        QTextCursor(block).setBlockFormat(format);
    }
}

// Tables with thin rules and a little padding.
void styleTables(QTextDocument& document)
{
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        QTextTableFormat format = table->format();
        format.setBorder(0.25 * kMillimetre);
        format.setBorderBrush(kRuleColour);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setCellSpacing(0);
        format.setBorderCollapse(true);
        format.setCellPadding(1.2 * kMillimetre);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        format.setTopMargin(1.0 * kMillimetre);
        format.setBottomMargin(3.0 * kMillimetre);
        table->setFormat(format);
    }
}

void setUpLayout(QTextDocument& document, QPdfWriter& writer)
{
    document.documentLayout()->setPaintDevice(&writer);
    document.setDefaultFont(bodyFont());
    document.setDocumentMargin(0);
    document.setPageSize(QSizeF(kBodyWidth, kBodyHeight));
}

int bodyPageOf(QTextDocument& document, const QTextBlock& block)
{
    const QRectF box = document.documentLayout()->blockBoundingRect(block);
    return int(box.top() / kBodyHeight);
}

// A figure whose caption the end of a page would part from its picture
// starts on the next page; the layout runs again until every figure is
// whole on its page.
void keepFiguresWhole(QTextDocument& document)
{
    for (int pass = 0; pass < 100; ++pass) {
        bool moved = false;
        for (QTextBlock block = document.begin(); block.isValid() && !moved; block = block.next()) {
            QTextBlockFormat format = block.blockFormat();
            QTextLayout* layout = block.layout();
            if (!format.boolProperty(kFigureProperty) || format.pageBreakPolicy() == QTextFormat::PageBreak_AlwaysBefore ||
                !layout)
                continue;
            const QRectF box = document.documentLayout()->blockBoundingRect(block);
            if (layout->lineCount() < 2)
                continue;
            const QTextLine first = layout->lineAt(0);
            const QTextLine last = layout->lineAt(layout->lineCount() - 1);
            const int firstPage = int((box.top() + first.y()) / kBodyHeight);
            const int lastPage = int((box.top() + last.y() + last.height() - 1.0) / kBodyHeight);
            if (firstPage != lastPage) {
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                QTextCursor(block).setBlockFormat(format);
                moved = true;
            }
        }
        if (!moved)
            return;
    }
}

// The contents as a document of its own: chapters bold, sections indented,
// page numbers right-aligned.
void buildContents(QTextDocument& contents, const TitleBlock& title, const std::vector<ContentsEntry>& entries,
                   int pageOffset)
{
    contents.clear();
    QTextCursor cursor(&contents);
    QTextBlockFormat headingFormat;
    headingFormat.setBottomMargin(6.0 * kMillimetre);
    QTextCharFormat headingCharacters;
    QFont big = bodyFont();
    big.setPointSizeF(18);
    big.setBold(true);
    headingCharacters.setFont(big);
    headingCharacters.setForeground(kHeadingColour);
    cursor.setBlockFormat(headingFormat);
    cursor.insertText(title.contents.isEmpty() ? QStringLiteral("Contents") : title.contents, headingCharacters);
    for (const ContentsEntry& entry : entries) {
        QTextBlockFormat format;
        const double indent = entry.level == 1 ? 0.0 : 6.0 * kMillimetre;
        // Tab positions count in 96-dpi units whatever the device.
        const double tab = (kBodyWidth - indent - 1.0 * kMillimetre) * 96.0 / kDpi;
        format.setTabPositions({QTextOption::Tab(tab, QTextOption::RightTab)});
        format.setLeftMargin(indent);
        format.setTopMargin(entry.level == 1 ? 2.2 * kMillimetre : 0.3 * kMillimetre);
        QTextCharFormat characters;
        QFont font = bodyFont();
        font.setBold(entry.level == 1);
        characters.setFont(font);
        cursor.insertBlock(format, characters);
        cursor.insertText(entry.text + QLatin1Char('\t') + QString::number(entry.page + pageOffset + 1), characters);
    }
}

void drawFooter(QPainter& painter, const TitleBlock& title, int pageNumber)
{
    painter.save();
    const double y = kPageHeight - kMarginBottom + 8.0 * kMillimetre;
    painter.setPen(QPen(kRuleColour, 0.25 * kMillimetre));
    painter.drawLine(QPointF(kMarginSide, y), QPointF(kPageWidth - kMarginSide, y));
    QFont font = bodyFont();
    font.setPointSizeF(8);
    painter.setFont(font);
    painter.setPen(QColor(0x50, 0x50, 0x50));
    const QRectF line(kMarginSide, y + 1.5 * kMillimetre, kBodyWidth, 6.0 * kMillimetre);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignTop, title.title + QStringLiteral(" – ") + title.subtitle);
    painter.drawText(line, Qt::AlignRight | Qt::AlignTop, QString::number(pageNumber));
    painter.restore();
}

void drawTitlePage(QPainter& painter, const TitleBlock& title)
{
    painter.save();
    painter.fillRect(QRectF(0, 0, kPageWidth, 95.0 * kMillimetre), kHeadingColour);
    QFont font = bodyFont();
    font.setPointSizeF(40);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(kMarginSide, 40.0 * kMillimetre, kBodyWidth, 30.0 * kMillimetre),
                     Qt::AlignLeft | Qt::AlignVCenter, title.title);
    font.setPointSizeF(22);
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(kHeadingColour);
    painter.drawText(QRectF(kMarginSide, 110.0 * kMillimetre, kBodyWidth, 60.0 * kMillimetre),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, title.subtitle);
    font.setPointSizeF(11);
    painter.setFont(font);
    painter.setPen(QColor(0x50, 0x50, 0x50));
    painter.drawText(QRectF(kMarginSide, kPageHeight - 50.0 * kMillimetre, kBodyWidth, 20.0 * kMillimetre),
                     Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, title.edition);
    painter.restore();
}

// Paints the pages of a paginated document, one per writer page, each
// clipped to its own stretch of the layout.
void drawPages(QPainter& painter, QPdfWriter& writer, QTextDocument& document, const TitleBlock& title,
               int& pageNumber)
{
    const int pages = document.pageCount();
    for (int page = 0; page < pages; ++page) {
        writer.newPage();
        ++pageNumber;
        painter.save();
        painter.translate(kMarginSide, kMarginTop - page * kBodyHeight);
        // Short of the next page's first pixel row, which a picture there
        // would otherwise show at this page's foot.
        const QRectF clip(0, page * kBodyHeight, kBodyWidth, kBodyHeight - 2.0);
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        drawFooter(painter, title, pageNumber);
    }
}

// The build's own environment may lack a runtime folder, which only the
// offscreen platform asks for: that notice is no news in a build's log.
void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietHandler);
    // Fonts need a GUI application; no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvane_make_pdf SOURCE.md OUTPUT.pdf\n");
        return 2;
    }
    const QString sourcePath = QString::fromLocal8Bit(argv[1]);
    const QString outputPath = QString::fromLocal8Bit(argv[2]);
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(sourcePath));
    QString text = QString::fromUtf8(source.readAll());
    const TitleBlock title = takeTitleBlock(text);

    QPdfWriter writer(outputPath);
    writer.setResolution(kDpi);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(title.title + QStringLiteral(" – ") + title.subtitle);
    writer.setCreator(QStringLiteral("Korvane"));

    QTextDocument body;
    setUpLayout(body, writer);
    body.setMarkdown(text, QTextDocument::MarkdownDialectGitHub);
    placePictures(body, QFileInfo(sourcePath).absolutePath());
    styleTables(body);
    styleCode(body);
    const std::vector<QTextBlock> headings = styleBlocks(body);
    body.setDefaultFont(bodyFont());
    {
        QTextCursor all(&body);
        all.select(QTextCursor::Document);
        QTextCharFormat plain;
        plain.setFontStyleStrategy(QFont::PreferNoShaping);
        all.mergeCharFormat(plain);
    }

    keepFiguresWhole(body);

    std::vector<ContentsEntry> entries;
    for (const QTextBlock& block : headings)
        entries.push_back({block.blockFormat().headingLevel(), block.text().trimmed(), bodyPageOf(body, block)});

    // The contents' own length decides where the body starts; one more pass
    // settles it should the page numbers change the count.
    QTextDocument contents;
    setUpLayout(contents, writer);
    int contentsPages = 1;
    for (int pass = 0; pass < 2; ++pass) {
        buildContents(contents, title, entries, 1 + contentsPages);
        contentsPages = contents.pageCount();
    }

    QPainter painter;
    if (!painter.begin(&writer))
        fail(QStringLiteral("cannot write %1").arg(outputPath));
    drawTitlePage(painter, title);
    int pageNumber = 1;
    drawPages(painter, writer, contents, title, pageNumber);
    drawPages(painter, writer, body, title, pageNumber);
    if (!painter.end())
        fail(QStringLiteral("cannot write %1").arg(outputPath));
    return 0;
}
