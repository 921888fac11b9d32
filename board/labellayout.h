#pragma once

#include "stateareas.h"

#include <QLineF>
#include <QList>
#include <QRect>
#include <vector>

// Places the name labels of the missed states on the map. A label goes inside
// its state, clear of the border, where it fits; otherwise (the small
// north-eastern states) next to it, preferably over the sea and near it, with
// a short leader line. No label overlaps another, covers a labelled state it does
// not name, or covers the areas it is told to keep clear (arrows, stars, the
// points arrows end at); no leader line crosses a label. A label that finds
// no such place is left out and reported, never forced over another.
class LabelLayout
{
public:
    struct Request
    {
        int state;
        QSize size;
    };
    struct Placement
    {
        int state = 0;
        QRect box;          // in map pixels
        bool leader = false; // the label lies outside its state; a line leads to it
    };

    LabelLayout(const StateAreas &areas, const QList<int> &labelledStates, const QList<QRect> &keepClear);

    // The labels placed, in no set order; the states left without a label go
    // to unplaced, in the order requested.
    QList<Placement> place(const QList<Request> &requests, QList<int> *unplaced = nullptr) const;

    // The leader line of a label beside its state: from the label's nearest
    // point to just short of the state's deepest point.
    QLineF leaderLine(const Placement &label) const;
    // Whether a line passes through a box or touches it.
    static bool crosses(const QLineF &line, const QRect &box);

    // Gap kept between a label and the border of the state it is in, and between labels.
    static constexpr int Margin = 2;
    // How far short of a state's deepest point its leader line stops.
    static constexpr qreal LeaderGap = 5;

private:
    // Summed-area table over a map mask, for counting a rectangle's pixels at once.
    class Table
    {
    public:
        void build(const std::vector<bool> &mask);
        int count(const QRect &box) const;

    private:
        std::vector<int> m_sums;
    };

    bool overOthers(int n, const QRect &box) const;
    static int pixelsIn(const QRegion &region, const QRect &box);
    QRect insideBox(const Request &request) const;
    QList<int> placeOutside(const QList<Request> &outside, QList<Placement> &placed) const;
    bool fitsInside(int n, const QRect &box) const;
    bool clearOfLabels(const QRect &box, const QList<Placement> &placed) const;
    bool clearOfLeaders(const QRect &box, const QList<Placement> &placed) const;
    bool leaderClear(const QLineF &leader, const QList<Placement> &placed) const;
    int pixelsOverOthers(const QLineF &leader, int n) const;
    bool onMap(const QRect &box) const;

    const StateAreas &m_areas;
    std::vector<bool> m_isLabelled; // per state
    QList<int> m_labelledStates;
    Table m_labelled;  // pixels of the labelled states, grown by the margin
    Table m_kept;      // the areas to keep clear
    Table m_land;      // pixels of any state, so labels outside prefer the sea
    Table m_deep;      // pixels farther than the margin from any border
};
