/*
 * Builds the help dialog: a blue window with four captioned frames (games, scoring, help, options)
 * and seven white, word-wrapped, plain-text labels at fixed positions. A table of HelpText rows
 * gives, for each label, its slot in Label1, the container that parents it, its geometry, point
 * size, alignment and text. The constructor walks that table once. The scoring text keeps its runs
 * of blanks and has them turned into line breaks only for display.
 */
#include "form4.h"

#include "captionedframe.h"
#include "fonts.h"
#include "windowservices.h"

#include <QLabel>
#include <QRegularExpression>

namespace {

// Used both for the dialog's background and as each frame's back colour, so the patch behind every
// caption matches the window around it.
const QColor helpBlue(75, 85, 190);

const QString introText = QStringLiteral(
    "Tarvolo is a fun way to memorize the locations of all the United States and their Capitals. "
    "(with the exception of Alaska and Hawaii which are outside the boundaries of the game map) ");
const QString pickStatesText = QStringLiteral(
    "PICK STATES: The game displays a name of a State or Capital in the lower left corner of the map and you "
    "have to click on the map where it is. The name buttons at the bottom of the screen turn green if you get "
    "it right and red if you get it wrong.");
const QString pickNamesText = QStringLiteral(
    "PICK NAMES: The game flashes a State on the map, and you have to click the name button of that State or "
    "Capital at the bottom of the screen. If you get it right, the button turns green. If you get it wrong, "
    "it turns red.");
const QString findAllText = QStringLiteral(
    "FIND ALL STATES: The game displays a State or Capital name in the lower left corner of the map and you "
    "click where it is on the map. The game doesn't end until you've clicked all the States. There is no "
    "MEGA-BONUS in this game...just points for best times.");
const QString boardHelpText = QStringLiteral(
    "Press F1 to display the names of the States. Press F1 again to return to the game. ");
const QString optionsText = QStringLiteral(
    "You can set the game to leave 3D blocks of the States to make it easier to find the remaining States as "
    "you play Pick States. You can also set the name buttons to highlight colors as you play which also makes "
    "it easier to find the remaining States in Pick Names. Press '-' or '+' to decrease or increase color "
    "brightness of the States.");

// Qt's line breaking lets blanks hang past the end of a line instead of
// wrapping on them, so the runs that part the scoring sentences become breaks.
QString asParagraphs(const QString &text)
{
    // Static, so the pattern is compiled once however many times this runs. Single spaces do not
    // match and stay as they are.
    static const QRegularExpression blankRun(QStringLiteral(" {2,}"));
    // Copied because replace changes the string in place and text is const. For scoringText, the
    // 108-blank run and the 15-blank run each become one "\n", giving three lines.
    return QString(text).replace(blankRun, QStringLiteral("\n"));
}

struct HelpText
{
    // The slot in Label1 where the label is stored.
    int index;     // member of Label1
    int container; // 0 the window, 1 to 4 the frames
    // Relative to the container's top-left corner.
    QRect geometry;
    double points;
    Qt::Alignment alignment;
    QString text;
};

} // namespace

// The three scoring rules are parted by long runs of blanks rather than line breaks, and
// asParagraphs turns them into breaks for the label.
const QString Form4::scoringText =
    QStringLiteral("TIME-BONUS - You get 10 points for every second you finish the game in under 180 seconds.")
    + QString(108, QLatin1Char(' '))
    + QStringLiteral("DEMERIT-POINTS - You lose 100 points for every State you get wrong.")
    + QString(15, QLatin1Char(' '))
    + QStringLiteral("MEGA-BONUS - You get 500 points if you get all the States right.");

Form4::Form4(QWidget *owner)
    : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Tarvolo Help"));
    setAccessibleName(windowTitle());
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, helpBlue);
    setPalette(colours);
    // Fixed positions, no layout: resizing moves nothing and shows more background.
    WindowServices::setClientSize(this, 593, 570);

    // One caption font for all four frames.
    const QFont captionFont = Fonts::dialogFont(9.75, true);
    Frame1 = new CaptionedFrame(QStringLiteral("GAMES:"), QRect(7, 80, 579, 198), captionFont, helpBlue, this);
    Frame2 = new CaptionedFrame(QStringLiteral("SCORING POINTS:"), QRect(7, 288, 579, 100), captionFont, helpBlue, this);
    Frame3 = new CaptionedFrame(QStringLiteral("HELP:"), QRect(7, 398, 579, 52), captionFont, helpBlue, this);
    Frame4 = new CaptionedFrame(QStringLiteral("OPTIONS:"), QRect(7, 461, 579, 97), captionFont, helpBlue, this);
    // The order matches HelpText::container: index 0 is the dialog itself, 1 to 4 are Frame1 to
    // Frame4.
    QWidget *const containers[] = {this, Frame1, Frame2, Frame3, Frame4};

    // A row placed in a frame is offset by that frame's corner. For example, the Pick States text
    // at (7, 21) in Frame1, whose corner is at (7, 80), lands at (14, 101) in the dialog.
    const HelpText texts[] = {
        {0, 0, QRect(12, 14, 571, 59), 12, Qt::AlignHCenter | Qt::AlignTop, introText},
        {2, 1, QRect(7, 21, 559, 56), 9.75, Qt::AlignLeft | Qt::AlignTop, pickStatesText},
        {3, 1, QRect(7, 78, 553, 54), 9.75, Qt::AlignLeft | Qt::AlignTop, pickNamesText},
        {4, 1, QRect(7, 138, 567, 57), 9.75, Qt::AlignLeft | Qt::AlignTop, findAllText},
        {5, 2, QRect(7, 21, 563, 97), 9.75, Qt::AlignLeft | Qt::AlignTop, asParagraphs(scoringText)},
        {6, 3, QRect(7, 20, 557, 23), 9.75, Qt::AlignLeft | Qt::AlignTop, boardHelpText},
        {7, 4, QRect(7, 19, 557, 76), 9.75, Qt::AlignLeft | Qt::AlignTop, optionsText},
    };
    for (const HelpText &help : texts) {
        auto *label = new QLabel(help.text, containers[help.container]);
        // Plain text, so nothing in these strings is read as rich-text markup.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(help.alignment);
        label->setFont(Fonts::textFont(help.points, true));
        label->setGeometry(help.geometry);
        // Only the text colour changes. The label does not fill its own background, so the blue
        // behind it shows through.
        QPalette white = label->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(white);
        // The whole text becomes the name, so a screen reader reads the label in full.
        label->setAccessibleName(help.text);
        Label1[help.index] = label;
    }
}
