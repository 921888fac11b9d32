#pragma once

#include <QDialog>
#include <array>

class CaptionedFrame;
class QLabel;

// The help window: fixed texts on the three games, the scoring, the board's
// F1 key and the options. The menu shows it modally on F1; it has no handlers
// of its own and is built afresh for every showing.
class Form4 : public QDialog
{
    Q_OBJECT

public:
    explicit Form4(QWidget *owner = nullptr);

    // The scoring text as one run: its sentences are parted by runs of blanks
    // that push each onto a line of its own.
    static const QString scoringText;

    // The help texts; there is no member 1.
    std::array<QLabel *, 8> Label1{};
    CaptionedFrame *Frame1 = nullptr; // "GAMES:"
    CaptionedFrame *Frame2 = nullptr; // "SCORING POINTS:"
    CaptionedFrame *Frame3 = nullptr; // "HELP:"
    CaptionedFrame *Frame4 = nullptr; // "OPTIONS:"
};
