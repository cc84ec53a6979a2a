// `tiler-blocks --export`: figures of a saved project's alignment pane in SVG, PNG and PDF,
// read back from the files, and every failure status.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTransform>
#include <QXmlStreamReader>
#include <map>

#include "PaneView.h"
#include "PrintTestHelpers.h"
#include "QtPrinters.h"
#include "print/FigureCommand.h"
#include "print/FigureViews.h"
#include "print/ProjectHolder.h"
#include "project/ProjectFixtures.h"

namespace {

// alpha: ATWWGH at 5, PQRST at 17; beta: ATWWGH at 0, PQRST at 6; gamma takes part in no link.
const char* const kFasta =
    ">alpha\nMKVLAATWWGHDEKLMNPQRST\n"
    ">beta\nATWWGHPQRSTVV\n"
    ">gamma\nGGMKVLAATWWGHDE\n";
// Linking ATWWGH puts beta's at column 5; linking PQRST then puts beta's at column 17.
const std::map<QString, QString> kShownRows = {
    {QStringLiteral("alpha"), QStringLiteral("mkvlaATWWGHdeklmnPQRST")},
    {QStringLiteral("beta"), QStringLiteral("-----ATWWGH------PQRSTvv")},
    {QStringLiteral("gamma"), QStringLiteral("ggmkvlaatwwghde")},
};

// One text element of an SVG file with its position on the picture.
struct CSvgText {
    QPointF at;
    QString text;
};

// One rectangle of an SVG file on the picture, with the fill of the group around it.
struct CSvgRect {
    QRectF rect;
    QString fill;
};

// Every text and rectangle in the order the file holds them.
struct CSvgContents {
    std::vector<CSvgText> texts;
    std::vector<CSvgRect> rects;
};

// Reads "matrix(a,b,c,d,e,f)" into a QTransform with the arguments in that order. Any other form,
// an empty attribute included, gives the identity.
QTransform ParseMatrix(const QString& attribute) {
    // The text between the first '(' and the ')' that follows it.
    const QString inner = attribute.section(u'(', 1).section(u')', 0, 0);
    const QStringList values = inner.split(u',');
    if (!attribute.startsWith(u"matrix") || values.size() != 6) {
        return {};
    }
    return QTransform(values[0].toDouble(), values[1].toDouble(), values[2].toDouble(),
                      values[3].toDouble(), values[4].toDouble(), values[5].toDouble());
}

// Every text element and rectangle, mapped through the transforms of the groups around it.
CSvgContents ReadSvg(const QString& path, QString& error) {
    QFile file(path);
    CSvgContents contents;
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot open");
        return contents;
    }
    QXmlStreamReader xml(&file);
    // Both stacks follow the nesting of elements: each start element pushes one entry and its end
    // element pops it. The bottom entries, the identity and "none", stand for the document itself.
    std::vector<QTransform> transforms{QTransform()};
    std::vector<QString> fills{QStringLiteral("none")};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto attributes = xml.attributes();
            QTransform own = ParseMatrix(attributes.value(QLatin1String("transform")).toString());
            // With Qt's row-vector convention, own * parent applies the element's own transform
            // first and then those of the groups around it.
            transforms.push_back(own * transforms.back());
            const QString fill = attributes.value(QLatin1String("fill")).toString();
            // An element without a fill takes the fill of its nearest ancestor that has one.
            fills.push_back(fill.isEmpty() ? fills.back() : fill);
            auto number = [&attributes](const char* name) {
                return attributes.value(QLatin1String(name)).toDouble();
            };
            if (xml.name() == u"text") {
                const QPointF mapped = transforms.back().map(QPointF(number("x"), number("y")));
                // readElementText reads up to and past the text's end element, so the end branch
                // below never sees it. The two pops here balance the pushes above.
                contents.texts.push_back({mapped, xml.readElementText()});
                transforms.pop_back();
                fills.pop_back();
            } else if (xml.name() == u"rect") {
                const QRectF rect(number("x"), number("y"), number("width"), number("height"));
                // The rect's own end element comes later and pops its entries in the branch below.
                contents.rects.push_back({transforms.back().mapRect(rect), fills.back()});
            }
        } else if (xml.isEndElement()) {
            transforms.pop_back();
            fills.pop_back();
        }
    }
    // A parse error stops the loop. The caller gets the reason along with whatever was read before
    // it.
    if (xml.hasError()) {
        error = xml.errorString();
    }
    return contents;
}

class FigureExportTest : public ::testing::Test {
  protected:
    // Builds the three-sequence project, links alpha's ATWWGH and PQRST to beta's, and saves it.
    // In the second link, beta's PQRST sits at 11: its place 6 in the sequence plus the 5 columns
    // the first link moved beta.
    void SetUp() override {
        CBlockProject project = ProjectWith(scratch, kFasta);
        InstallBlocks(project, {{{0, 1}, {5, 0}, 6, 45}, {{0, 1}, {17, 6}, 5, 30}});
        CRecordingPrompt prompt;
        ASSERT_TRUE(
            project.Link(std::vector<ALN_BSEL_ENTRY>{{"alpha", 5, 11}, {"beta", 0, 6}}, prompt));
        ASSERT_TRUE(
            project.Link(std::vector<ALN_BSEL_ENTRY>{{"alpha", 17, 22}, {"beta", 11, 16}}, prompt));
        // Every test exports from this same saved file.
        projectPath = Path("linked.bpr");
        project.Save(projectPath.toStdString());
    }

    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // Clearing first leaves only the current call's messages in errors; RunFigureCommand returns
    // the status.
    int Export(QStringList arguments) {
        errors.clear();
        QTextStream stream(&errors);
        return RunFigureCommand(arguments, stream);
    }

    CScratchDir scratch{"tb_figures"};
    QTemporaryDir dir;
    QString projectPath;
    QString errors;
};

// The rows of the pane as it draws them for figures.
struct CShownPane {
    CProjectHolder document;
    std::unique_ptr<CPaneView> pane = MakeFigurePane(QStringLiteral("alignment"));

    // The document is loaded before the pane is given it, and OnUpdate with kHintAll builds the
    // rows before Rows() is asked for them.
    explicit CShownPane(const QString& path) : document(CBlockProject::Load(path.toStdString())) {
        pane->SetDocument(&document);
        pane->OnUpdate(nullptr, kHintAll);
    }
    const IPrintableRows& Rows() const { return *pane->PrintableRows(); }
};

}  // namespace

TEST_F(FigureExportTest, SvgKeepsEveryResidueAsTextAtItsRowAndColumn) {
    const QString svg = Path("figure.svg");
    ASSERT_EQ(Export({"--export", "alignment=" + svg, projectPath}), kFigureDone)
        << errors.toStdString();
    QString error;
    const std::vector<CSvgText> texts = ReadSvg(svg, error).texts;
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    const CShownPane shown(projectPath);
    CRowPrintOptions options;
    // One text per character, the way the SVG is read below, so the widths line up with the file.
    options.textPerCharacter = true;
    const int left = shown.Rows().LeftWidth(options);
    const double column = shown.Rows().ColumnWidth(options);
    // Row tops from the row heights; the ruler is row 0.
    std::vector<int> tops{0};
    for (int row = 0; row < shown.Rows().PrintRowCount(); ++row) {
        tops.push_back(tops.back() + shown.Rows().PrintRowHeight(row, options));
    }
    ASSERT_EQ(tops.size(), 5u);
    // upper_bound finds the first top greater than y, and one less gives the row whose band holds
    // y. With tops {0, 20, 36} and y = 25, that is index 2, so row 1.
    auto rowAt = [&tops](double y) {
        return int(std::upper_bound(tops.begin(), tops.end(), y) - tops.begin()) - 1;
    };

    std::map<int, QString> names;
    std::map<int, std::map<int, QString>> cells;
    for (const CSvgText& text : texts) {
        // A baseline lying exactly on a row's bottom edge would otherwise count for the next row.
        const int row = rowAt(text.at.y() - 1);  // the baseline lies inside its row
        if (row < 1) {
            continue;  // the ruler's numbers
        }
        // Text left of the residue area is a piece of the row's name, or its position number in
        // parentheses, which is left out.
        if (text.at.x() < left) {
            if (!text.text.startsWith(u'(')) {  // not the position number
                names[row] += text.text;
            }
            continue;
        }
        // The column index comes from x. Each cell must hold one character, and no two texts may
        // share a cell.
        const int at = int((text.at.x() - left) / column);
        EXPECT_EQ(text.text.size(), 1) << text.text.toStdString();
        EXPECT_FALSE(cells[row].contains(at)) << "two texts in row " << row << " column " << at;
        cells[row][at] = text.text;
    }
    ASSERT_EQ(names.size(), 3u);
    // Within each row the columns must run 0, 1, 2 with no gap, and joined they must equal the row
    // as shown, gaps and lower case included.
    for (const auto& [row, name] : names) {
        QString shownText;
        int next = 0;
        for (const auto& [at, character] : cells[row]) {
            EXPECT_EQ(at, next++) << name.toStdString();
            shownText += character;
        }
        // Names are compared trimmed, since the pieces may carry padding.
        ASSERT_TRUE(kShownRows.contains(name.trimmed())) << name.toStdString();
        EXPECT_EQ(shownText, kShownRows.at(name.trimmed()));
    }
}

TEST_F(FigureExportTest, PngHasTheAskedWidthAndPdfOpensWithOnePage) {
    const QString png = Path("figure.png");
    const QString pdf = Path("figure.pdf");
    // One run writes both files, and --width sets the PNG's width.
    ASSERT_EQ(Export({"--export", "alignment=" + png, "--export", "alignment=" + pdf, "--width",
                      "777", projectPath}),
              kFigureDone)
        << errors.toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 777);
    // The height keeps the pane's proportions.
    const CShownPane shown(projectPath);
    const QSize natural = shown.Rows().ContentSize(0, shown.Rows().ColumnCount(), 0,
                                                   shown.Rows().PrintRowCount(), {});
    // The height is scaled from the full content size by the same ratio as the width, to within a
    // pixel.
    EXPECT_NEAR(image.height(), 777.0 * natural.height() / natural.width(), 1.0);
    EXPECT_EQ(PdfPageCount(pdf), 1);

    // Without --width the image is the pane's own size; a column range narrows it.
    ASSERT_EQ(Export({"--export", "alignment=" + png, projectPath}), kFigureDone);
    EXPECT_EQ(QImage(png).size(), natural);
    // "3-12" is one-based and inclusive, so it becomes first column 2 and end 12, as
    // ParseFigureCommand shows below.
    ASSERT_EQ(Export({"--columns", "3-12", "--export=alignment=" + png, projectPath}), kFigureDone);
    EXPECT_EQ(QImage(png).width(),
              shown.Rows().ContentSize(2, 12, 0, shown.Rows().PrintRowCount(), {}).width());
}

TEST_F(FigureExportTest, BadUsageAndUnreadableInputGiveStatusTwo) {
    const QString svg = Path("out.svg");
    QFile text(Path("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(">alpha\nMKV\n");
    text.close();
    // Every case must give kFigureFailed together with a message.
    const std::vector<QStringList> cases = {
        {"--export", "alignment=" + svg, Path("missing.bpr")},              // no such file
        {"--export", "alignment=" + svg, Path("notes.txt")},                // not a project
        {"--export", "histogram=" + svg, projectPath},                      // unknown view
        {"--export", "alignment=" + Path("out.gif"), projectPath},          // unknown extension
        {"--export", "alignment", projectPath},                             // no file
        {"--export", "alignment=" + svg},                                   // no project
        {"--export", "alignment=" + svg, "--width", "-4", projectPath},     // bad width
        {"--export", "alignment=" + svg, "--columns", "9-3", projectPath},  // reversed range
        {"--export", "alignment=" + svg, "--columns", "x", projectPath},    // malformed range
        {"--export", "alignment=" + svg, "--frobnicate", projectPath},      // unknown option
        {"--export", "alignment=" + svg, projectPath, projectPath},         // two projects
        {"--export", "alignment=" + Path("no/such/folder/out.svg"), projectPath},  // unwritable
    };
    for (const QStringList& arguments : cases) {
        EXPECT_EQ(Export(arguments), kFigureFailed) << arguments.join(' ').toStdString();
        EXPECT_FALSE(errors.isEmpty()) << arguments.join(' ').toStdString();
    }
    // No failing case may leave an SVG behind.
    EXPECT_FALSE(QFile::exists(svg));
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.svg"}, QDir::Files).isEmpty());
}

TEST_F(FigureExportTest, NothingToDrawGivesStatusOneAndLeavesOldFiles) {
    const QString png = Path("out.png");
    QFile old(png);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier figure");
    old.close();

    const QString empty = Path("empty.bpr");
    // An empty project has no rows to draw.
    CBlockProject().Save(empty.toStdString());
    EXPECT_EQ(Export({"--export", "alignment=" + png, empty}), kFigureNothingToDraw);
    // Columns beyond the alignment's 24.
    EXPECT_EQ(Export({"--export", "alignment=" + png, "--columns", "25-30", projectPath}),
              kFigureNothingToDraw);
    // Neither "nothing to draw" run touched the file already there.
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("earlier figure"));
    old.close();

    // Several figures: each is written when it can be, and the worst status is the answer.
    const QString svg = Path("good.svg");
    // With one figure unwritable, the writable one is still written, and the worst status, failed,
    // is returned.
    EXPECT_EQ(Export({"--export", "alignment=" + svg, "--export",
                      "alignment=" + Path("no/such/folder/out.png"), projectPath}),
              kFigureFailed);
    EXPECT_TRUE(QFile::exists(svg));
    // A range that only starts inside the alignment still draws.
    EXPECT_EQ(Export({"--export", "alignment=" + svg, "--export", "alignment=" + png, "--columns",
                      "20-30", projectPath}),
              kFigureDone);
    EXPECT_NE(QImage(png).width(), 0);
}

TEST(FigureCommandLine, ReadsRepeatedExportsAndOptions) {
    CFigureCommand command;
    QString error;
    // Options may come before or after the project, with their value either after "=" or as the
    // next argument.
    ASSERT_TRUE(ParseFigureCommand({"--export", "alignment=a.svg", "p.bpr", "--width=640",
                                    "--export=alignment=b.PDF", "--columns", "10-20"},
                                   command, error))
        << error.toStdString();
    ASSERT_EQ(command.figures.size(), 2);
    EXPECT_EQ(command.figures[1].path, QStringLiteral("b.PDF"));
    EXPECT_EQ(command.project, QStringLiteral("p.bpr"));
    EXPECT_EQ(command.options.width, 640);
    // The one-based first column 10 becomes 9, and the end 20 stays as an exclusive end.
    EXPECT_EQ(command.options.firstColumn, 9);
    EXPECT_EQ(command.options.endColumn, 20);
    EXPECT_TRUE(AsksForFigures({"p.bpr", "--export=alignment=x.png"}));
    // Only --export itself counts, not an option that merely begins with it.
    EXPECT_FALSE(AsksForFigures({"p.bpr", "--exported"}));
    // A file name may hold "=".
    ASSERT_TRUE(ParseFigureCommand({"--export", "alignment=a=b.png", "p.bpr"}, command, error));
    // Only the first "=" separates the view from the path.
    EXPECT_EQ(command.figures[0].path, QStringLiteral("a=b.png"));
    EXPECT_EQ(FigureFormatOf(QStringLiteral("x.Svg")), FigureFormat::svg);
    // The extension is matched without regard to case; a name with no dot has no format.
    EXPECT_FALSE(FigureFormatOf(QStringLiteral("svg")));
}

// The schematic: one bar per molecule row, linked stretches twice as thick and in line.
TEST_F(FigureExportTest, SchematicHasBarsPerMoleculeWithThickLinkedStretches) {
    const QString svg = Path("schematic.svg");
    const QString png = Path("schematic.png");
    ASSERT_EQ(Export({"--export", "schematic=" + svg, projectPath}), kFigureDone)
        << errors.toStdString();
    QString error;
    const CSvgContents contents = ReadSvg(svg, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Bars by the middle of their row: their left edges and heights.
    std::map<double, std::vector<std::pair<double, double>>> bars;
    // Only black rectangles are bars. Keying them by vertical centre gathers each molecule row,
    // and the map orders the rows top to bottom.
    for (const CSvgRect& r : contents.rects) {
        if (r.fill == u"#000000")
            bars[r.rect.center().y()].push_back({r.rect.left(), r.rect.height()});
    }
    ASSERT_EQ(bars.size(), 3u) << "alpha, beta and gamma";
    std::vector<std::vector<double>> heights;
    std::vector<double> firstLinkedLefts;
    for (auto& [middle, row] : bars) {
        // Sorting by left edge puts each row's pieces in order from left to right.
        std::sort(row.begin(), row.end());
        heights.emplace_back();
        for (const auto& [left, height] : row) {
            // Records the left edge of each row's first 8-high bar. For alpha and beta that is
            // ATWWGH, and gamma has none.
            if (height == 8 && std::count(heights.back().begin(), heights.back().end(), 8) == 0)
                firstLinkedLefts.push_back(left);
            heights.back().push_back(height);
        }
    }
    // Unlinked stretches are 4 high and linked ones 8.
    EXPECT_EQ(heights[0], (std::vector<double>{4, 8, 4, 8})) << "alpha: mkvla ATWWGH deklmn PQRST";
    EXPECT_EQ(heights[1], (std::vector<double>{8, 8, 4})) << "beta: ATWWGH, PQRST, vv";
    EXPECT_EQ(heights[2], (std::vector<double>{4})) << "gamma is in no link";
    ASSERT_EQ(firstLinkedLefts.size(), 2u);
    EXPECT_DOUBLE_EQ(firstLinkedLefts[0], firstLinkedLefts[1]) << "ATWWGH in line";
    ASSERT_FALSE(contents.rects.empty());
    // The first rectangle spans the picture, so it shows the width used when no --width is given.
    EXPECT_NEAR(contents.rects.front().rect.width(), 1000, 1) << "the default width";

    ASSERT_EQ(Export({"--export", "schematic=" + png, "--width", "640", projectPath}), kFigureDone)
        << errors.toStdString();
    const QImage image(png);
    EXPECT_EQ(image.width(), 640);
    // Three rows of bars need more than 3 × 16 pixels.
    EXPECT_GT(image.height(), 3 * 16);

    // Failures as for every figure: a folder that is missing, a project that is not one.
    EXPECT_EQ(Export({"--export", "schematic=" + Path("missing/s.svg"), projectPath}),
              kFigureFailed);
    EXPECT_FALSE(QFile::exists(Path("missing/s.svg")));
    // An SVG given in place of the project is not a project, and the PNG from the earlier run
    // stays as it was.
    EXPECT_EQ(Export({"--export", "schematic=" + png, svg}), kFigureFailed);
    EXPECT_EQ(QImage(png).width(), 640) << "the old figure stays";
}
