#pragma once

#include <QFont>
#include <QImage>
#include <QSize>
#include <array>

// The menu's words: the caption of its options frame, the three option
// captions and the web link, plain and under the mouse. The generator draws
// each, in the dialog font, into a picture at every drawn ratio; the menu
// shows those pictures, so its first frame needs no font at all (reading the
// system's font configuration and loading a face took longer than the rest
// of the menu). The widgets keep the words as their texts, for screen
// readers, and draw them from the font when a picture is missing.
namespace MenuWords {

inline constexpr double Points = 12; // every one is in the dialog font at 12 points

struct Words
{
    const char *name; // of its picture files, as "words_options.png"
    const char *text;
    QSize box; // the widget's size, in logical pixels; empty: as large as the words
    Qt::Alignment alignment;
    bool highlighted; // cyan and underlined, as the link under the mouse; else white
};

inline constexpr Words Options{"words_options", "Options", QSize(), Qt::AlignLeft | Qt::AlignVCenter, false};
inline constexpr std::array<Words, 3> OptionCaptions{{
    {"words_leavestates", "Leave 3D state shapes on the map as you play", QSize(381, 20),
     Qt::AlignLeft | Qt::AlignVCenter, false},
    {"words_leavenames", "Leave name buttons highlighted as you play", QSize(383, 20), Qt::AlignLeft | Qt::AlignVCenter,
     false},
    {"words_playcapitals", "Play Capital Cities", QSize(383, 20), Qt::AlignLeft | Qt::AlignVCenter, false},
}};
inline constexpr Words Link{"words_link", "\u00a9 OpenStreetMap contributors", QSize(275, 21), Qt::AlignCenter, false};
inline constexpr Words HighlightedLink{"words_link_highlighted", Link.text, Link.box, Link.alignment, true};

inline constexpr std::array<const Words *, 6> All{&Options,           &OptionCaptions[0], &OptionCaptions[1],
                                                  &OptionCaptions[2], &Link,              &HighlightedLink};

QColor colour(const Words &words);
// The font with the words' look: underlined when highlighted.
QFont fontFor(const Words &words, const QFont &dialogFont);
// The words' box: the given one, or the words' own advance and line height.
QSize boxFor(const Words &words, const QFont &dialogFont);
// The words set in their box as a label sets its text, on a transparent
// picture of the box's size times the ratio.
QImage draw(const Words &words, const QFont &dialogFont, int ratio);
// Where the menu's program finds a picture of the words.
QString picturePath(const Words &words);

} // namespace MenuWords
