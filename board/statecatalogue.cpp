/*
 * Holds the fixed facts of each state in one constant table indexed by state number: its name, its
 * capital, where its window and capital star sit on the map, and its place among the capital
 * buttons. A second table gives the button grid in the other direction. The accessor functions
 * only read these tables, which live for the whole program.
 */
#include "statecatalogue.h"

namespace {

// Window and star corners are the board layout's constants; the button place
// is the capital's rank in character-code order.
constexpr std::array<StateInfo, StateCount> catalogue{{
    {"Alabama", "Montgomery", {518, 289}, {540, 336}, 29},
    {"Arizona", "Phoenix", {114, 253}, {153, 317}, 34},
    {"Arkansas", "Little Rock", {420, 271}, {450, 308}, 27},
    {"California", "Sacramento", {9, 133}, {41, 196}, 39},
    {"Colorado", "Denver", {210, 192}, {264, 210}, 15},
    {"Connecticut", "Hartford", {691, 114}, {699, 122}, 20},
    {"Delaware", "Dover", {674, 169}, {681, 181}, 17},
    {"Florida", "Tallahassee", {534, 353}, {592, 362}, 45},
    {"Georgia", "Atlanta", {556, 282}, {573, 304}, 2},
    {"Idaho", "Boise", {113, 31}, {128, 126}, 7},
    {"Illinois", "Springfield", {459, 160}, {482, 200}, 43},
    {"Indiana", "Indianapolis", {511, 166}, {529, 197}, 22},
    {"Iowa", "Des Moines", {387, 148}, {417, 174}, 16},
    {"Kansas", "Topeka", {312, 215}, {394, 228}, 46},
    {"Kentucky", "Frankfort", {499, 214}, {551, 228}, 18},
    {"Louisiana", "Baton Rouge", {433, 336}, {486, 379}, 5},
    {"Maine", "Augusta", {702, 7}, {723, 57}, 3},
    {"Maryland", "Annapolis", {626, 174}, {669, 185}, 1},
    {"Massachusetts", "Boston", {691, 97}, {713, 101}, 8},
    {"Michigan", "Lansing", {463, 70}, {544, 136}, 25},
    {"Minnesota", "St. Paul", {376, 45}, {422, 115}, 44},
    {"Mississippi", "Jackson", {474, 295}, {492, 336}, 23},
    {"Missouri", "Jefferson City", {402, 201}, {444, 242}, 24},
    {"Montana", "Helena", {148, 34}, {192, 78}, 21},
    {"Nebraska", "Lincoln", {286, 161}, {390, 200}, 26},
    {"Nevada", "Carson City", {63, 149}, {71, 196}, 9},
    {"New Hampshire", "Concord", {697, 56}, {707, 90}, 14},
    {"New Jersey", "Trenton", {677, 140}, {683, 150}, 47},
    {"New Mexico", "Santa Fe", {201, 264}, {247, 281}, 42},
    {"New York", "Albany", {611, 71}, {680, 109}, 0},
    {"North Carolina", "Raleigh", {575, 231}, {657, 251}, 37},
    {"North Dakota", "Bismarck", {291, 52}, {317, 86}, 6},
    {"Ohio", "Columbus", {547, 151}, {570, 178}, 13},
    {"Oklahoma", "Oklahoma City", {296, 269}, {380, 294}, 32},
    {"Oregon", "Salem", {20, 60}, {46, 87}, 40},
    {"Pennsylvania", "Harrisburg", {602, 132}, {657, 160}, 19},
    {"Rhode Island", "Providence", {714, 113}, {713, 114}, 36},
    {"South Carolina", "Columbia", {589, 274}, {620, 291}, 12},
    {"South Dakota", "Pierre", {288, 107}, {322, 133}, 35},
    {"Tennessee", "Nashville", {489, 250}, {533, 265}, 31},
    {"Texas", "Austin", {238, 279}, {372, 377}, 4},
    {"Utah", "Salt Lake City", {139, 165}, {170, 187}, 41},
    {"Vermont", "Montpelier", {676, 63}, {686, 72}, 30},
    {"Virginia", "Richmond", {584, 187}, {667, 213}, 38},
    {"Washington", "Olympia", {46, 15}, {55, 43}, 33},
    {"West Virginia", "Charleston", {588, 176}, {602, 214}, 10},
    {"Wisconsin", "Madison", {433, 85}, {476, 147}, 28},
    {"Wyoming", "Cheyenne", {192, 117}, {268, 181}, 11},
}};

// Read row by row, each entry is the state shown at that grid place, which is the opposite
// direction to capitalButtonPlace. For example, place 0 holds 29 (New York, whose place is 0),
// Alabama's place 29 holds 0, and Arizona's place 34 holds 1. A change to one table must be
// matched in the other.
constexpr std::array<int, StateCount> capitalGrid{
    29, 17, 8, 16, 40, 15, 31, 9, 18, 25, 45, 47,
    37, 32, 26, 4, 12, 6, 14, 35, 5, 23, 11, 21,
    22, 19, 24, 2, 46, 0, 42, 39, 33, 44, 1, 38,
    36, 30, 43, 3, 34, 41, 28, 10, 20, 7, 13, 27,
};

} // namespace

namespace StateCatalogue {

const std::array<StateInfo, StateCount> &states()
{
    // The table is constexpr with static storage, so the returned reference stays valid for the
    // life of the program.
    return catalogue;
}

const StateInfo &state(int n)
{
    // at() checks the number: anything outside 0 to 47 throws std::out_of_range instead of reading
    // past the table.
    return catalogue.at(static_cast<std::size_t>(n));
}

QString stateName(int n)
{
    // The names and capitals are plain ASCII, which Latin-1 decoding reads unchanged.
    return QString::fromLatin1(state(n).name);
}

QString capitalName(int n)
{
    return QString::fromLatin1(state(n).capital);
}

const std::array<int, StateCount> &capitalButtonOrder()
{
    // A place gives the state, not the reverse; a state's own place is its capitalButtonPlace.
    return capitalGrid;
}

} // namespace StateCatalogue
