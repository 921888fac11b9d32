// The board's rules without any window: question order, judging answers in
// each mode, the clock text, the state colours and the hover highlight.
#include "clocktext.h"
#include "gamerules.h"
#include "hoverhighlight.h"
#include "preparedgame.h"
#include "questionorder.h"
#include "scriptedrandom.h"
#include "statecatalogue.h"
#include "statecolours.h"

#include "colours.h"
#include "rounding.h"

#include <QTest>
#include <algorithm>

using GameRules::Verdict;

using Exchanges = QList<QPair<int, int>>;

// Window-free checks of question order, answer judging, clock text, state colours and hover
// highlight; init() resets the shared game() before every slot, though most slots build a local
// GameState.
class BoardRulesTest : public QObject
{
    Q_OBJECT

private:
    // Slots 0 to 47 come back holding the states in number order, which the shuffle rows below
    // rely on as their starting point; callers set slot 48 themselves.
    static std::array<Integer, 49> stateOrder()
    {
        std::array<Integer, 49> order{};
        QuestionOrder::resetToStateOrder(order);
        return order;
    }
    static bool isPermutation(const std::array<Integer, 49> &order) { return PreparedGame::isPermutation(order); }
    // A game prepared with an unshuffled order, so the test knows what is asked.
    static GameState preparedGame(GameMode mode) { return PreparedGame::prepared(mode); }

private slots:
    // QTest runs init() before each slot, so a slot that touches the shared game() never sees what
    // the previous one left.
    void init() { game() = GameState{}; }

    // --- question order ---

    void shuffleMakesExactlyTheScriptedExchanges_data()
    {
        QTest::addColumn<Exchanges>("draws");
        QTest::addColumn<QList<int>>("expectedStart");
        QTest::addColumn<int>("expectedLast");

        // Neighbour exchanges 0-1, 1-2 ... 46-47 walk state 0 to the end; a last
        // exchange 0-47 brings it back to the front and puts 1 last.
        Exchanges walk;
        for (int i = 0; i < 47; ++i)
            walk.append({i, i + 1});
        walk.append({0, 47});
        QTest::newRow("walk") << walk << QList<int>{0, 2, 3, 4} << 1;

        // Equal places are drawn again, both of them, a first.
        Exchanges withRedraws = walk;
        withRedraws.insert(0, {5, 5});
        withRedraws.insert(10, {9, 9});
        withRedraws.insert(10, {47, 47});
        QTest::newRow("equal places redrawn") << withRedraws << QList<int>{0, 2, 3, 4} << 1;

        // The same exchange 48 times is an even count, so the order returns to 0, 1, 2 ... 47.
        Exchanges sameTwice;
        for (int i = 0; i < 48; ++i)
            sameTwice.append({47, 3});
        QTest::newRow("even number of one exchange") << sameTwice << QList<int>{0, 1, 2, 3} << 47;
    }
    void shuffleMakesExactlyTheScriptedExchanges()
    {
        QFETCH(Exchanges, draws);
        QFETCH(QList<int>, expectedStart);
        QFETCH(int, expectedLast);
        ScriptedRandom random;
        // Each exchange is scripted as two draws, one per place, through place(), so 48 exchanges
        // use 96 values.
        for (const auto &[a, b] : draws) {
            random.append(ScriptedRandom::place(a));
            random.append(ScriptedRandom::place(b));
        }
        auto order = stateOrder();
        order[48] = 0;
        QuestionOrder::shuffle(order, random);
        QCOMPARE(random.remaining(), 0); // every scripted draw used, none more
        for (int i = 0; i < expectedStart.size(); ++i)
            QCOMPARE(order[i], expectedStart[i]);
        QCOMPARE(order[47], expectedLast);
        QVERIFY(isPermutation(order));
        // Slot 48 is outside the shuffled range and must keep the 0 written before shuffling.
        QCOMPARE(order[48], 0);
    }

    void shuffleWithRealGeneratorIsAPermutationAndMovesStates()
    {
        // Fixed seeds keep this repeatable; each must produce a permutation different from the
        // state order.
        for (unsigned long long seed : {1ULL, 2ULL, 12345ULL}) {
            TimeSeededRandom random;
            random.seed(seed);
            auto order = stateOrder();
            order[48] = 0;
            QuestionOrder::shuffle(order, random);
            QVERIFY(isPermutation(order));
            QCOMPARE(order[48], 0);
            QVERIFY(order != stateOrder());
        }
    }

    void prepareGameOpensEveryMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("expectedLastOpenSlot");
        QTest::newRow("pick states") << int(PickStates) << -7;
        // Only Find All States opens the queue, with slot 47 as the last of 48 open slots; the
        // other modes leave lastOpenSlot as the -7 written below.
        QTest::newRow("find all states") << int(FindAllStates) << 47;
        QTest::newRow("pick names") << int(PickNames) << -7;
    }
    void prepareGameOpensEveryMode()
    {
        QFETCH(int, mode);
        QFETCH(int, expectedLastOpenSlot);
        GameState state;
        state.gameMode = static_cast<Integer>(mode);
        // Every field set here holds a value from an imagined earlier game, so each check after
        // prepareGame shows that field was reset.
        state.gameAborted = true;
        state.statesRight = 30;
        state.questionIndex = 48;
        state.lastOpenSlot = -7; // whatever the last game left
        state.hoveredState = 12;
        state.stateFound.fill(true);
        TimeSeededRandom random;
        random.seed(7);
        GameRules::prepareGame(state, random);
        QVERIFY(!state.gameAborted);
        QCOMPARE(state.statesRight, 0);
        QCOMPARE(state.questionIndex, 0);
        QCOMPARE(state.currentState, state.questionOrder[0]);
        QVERIFY(isPermutation(state.questionOrder));
        QCOMPARE(state.questionOrder[48], 0);
        QCOMPARE(state.lastOpenSlot, expectedLastOpenSlot);
        QCOMPARE(state.hoveredState, NoHoveredState);
        QVERIFY(std::none_of(state.stateFound.begin(), state.stateFound.end(), [](bool f) { return f; }));
        QVERIFY(!GameRules::isOver(state));
    }

    // --- judging answers ---

    void pickStatesAsksEveryStateOnceAndEndsOnThe48th()
    {
        GameState state = preparedGame(PickStates);
        int right = 0;
        for (int q = 0; q < 48; ++q) {
            const Integer asked = state.currentState;
            QCOMPARE(asked, q);
            // Answers with q % 3 == 1 are wrong: 16 of 48, leaving 32 right; the wrong click is
            // five states on, for example 6 for state 1.
            const bool answerRight = q % 3 != 1;
            const int clicked = answerRight ? asked : (asked + 5) % 48;
            const GameRules::Outcome outcome = GameRules::answerOnMap(state, clicked);
            QCOMPARE(outcome.verdict, answerRight ? Verdict::Right : Verdict::Wrong);
            QCOMPARE(outcome.askedState, asked);
            // The game ends exactly on the 48th answer, whether it is right or wrong.
            QCOMPARE(outcome.gameOver, q == 47);
            QCOMPARE(state.stateFound[asked], answerRight);
            right += answerRight;
        }
        QCOMPARE(state.statesRight, right);
        QCOMPARE(int(std::count(state.stateFound.begin(), state.stateFound.end(), true)), right);
        QCOMPARE(state.questionIndex, 48);
        QVERIFY(GameRules::isOver(state));

        // A click queued during the end-of-game pause leaves the finished game alone.
        const GameState finished = state;
        QCOMPARE(GameRules::answerOnMap(state, finished.currentState).verdict, Verdict::Ignored);
        QCOMPARE(GameRules::answerOnMap(state, 0).verdict, Verdict::Ignored);
        QCOMPARE(state.questionIndex, finished.questionIndex);
        QCOMPARE(state.statesRight, finished.statesRight);
        QCOMPARE(state.stateFound, finished.stateFound);
    }

    void answersOutsideTheirModeAreIgnored_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("onMap");
        QTest::newRow("map in pick names") << int(PickNames) << true;
        QTest::newRow("button in pick states") << int(PickStates) << false;
        QTest::newRow("button in find all states") << int(FindAllStates) << false;
        QTest::newRow("map before any game") << int(NoGameYet) << true;
        QTest::newRow("button before any game") << int(NoGameYet) << false;
    }
    void answersOutsideTheirModeAreIgnored()
    {
        QFETCH(int, mode);
        QFETCH(bool, onMap);
        GameState state = preparedGame(static_cast<GameMode>(mode));
        const GameState before = state;
        // The answer given is the asked state, so it would be judged right if the mode took it;
        // Ignored therefore comes from the control or mode, not from the state.
        const int n = state.currentState;
        const auto outcome = onMap ? GameRules::answerOnMap(state, n) : GameRules::answerOnNameButton(state, n);
        QCOMPARE(outcome.verdict, Verdict::Ignored);
        QCOMPARE(state.questionIndex, before.questionIndex);
        QCOMPARE(state.currentState, before.currentState);
        QCOMPARE(state.statesRight, before.statesRight);
    }

    void abandonedGameTakesNoAnswers()
    {
        GameState state = preparedGame(PickNames);
        // Escape sets gameAborted; even a right name then scores nothing and questionIndex stays
        // 0.
        state.gameAborted = true;
        QCOMPARE(GameRules::answerOnNameButton(state, state.currentState).verdict, Verdict::Ignored);
        QCOMPARE(state.questionIndex, 0);
    }

    void findAllStatesQueueFollowsTheExample()
    {
        // States still to find A, B, C, D with A asked.
        const Integer A = 10, B = 20, C = 30, D = 40;
        GameState state;
        state.gameMode = FindAllStates;
        state.questionOrder = {};
        state.questionOrder[0] = A;
        state.questionOrder[1] = B;
        state.questionOrder[2] = C;
        state.questionOrder[3] = D;
        // lastOpenSlot 3 means slots 0 to 3, A to D, are still open, and 44 states are already
        // found.
        state.lastOpenSlot = 3;
        state.currentState = A;
        state.statesRight = 44;

        // Wrong: A and the state in the last open slot, D, exchange places, and D is asked next;
        // nothing is scored or marked found.
        auto outcome = GameRules::answerOnMap(state, B); // wrong
        QCOMPARE(outcome.verdict, Verdict::Wrong);
        QCOMPARE(state.questionOrder[0], D);
        QCOMPARE(state.questionOrder[1], B);
        QCOMPARE(state.questionOrder[2], C);
        QCOMPARE(state.questionOrder[3], A);
        QCOMPARE(state.currentState, D);
        QCOMPARE(state.statesRight, 44);
        QVERIFY(!state.stateFound[A]);

        // Right: D leaves the queue, the others move forward one slot to B, C, A, the last open
        // slot drops to 2 and the count of states found rises to 45.
        outcome = GameRules::answerOnMap(state, D); // right
        QCOMPARE(outcome.verdict, Verdict::Right);
        QCOMPARE(outcome.askedState, D);
        QCOMPARE(state.questionOrder[0], B);
        QCOMPARE(state.questionOrder[1], C);
        QCOMPARE(state.questionOrder[2], A);
        QCOMPARE(state.lastOpenSlot, 2);
        QCOMPARE(state.currentState, B);
        QCOMPARE(state.statesRight, 45);
        QVERIFY(state.stateFound[D]);
    }

    void findAllStatesEndsOnlyWhenEveryStateIsFound()
    {
        GameState state = preparedGame(FindAllStates);
        int clicks = 0;
        // Each state takes two wrong clicks and one right click, so the loop must end after
        // exactly 3 × 48 = 144 clicks; the bound inside stops a queue that never empties.
        while (!GameRules::isOver(state)) {
            const Integer asked = state.currentState;
            // Two wrong clicks before each right one; with one state left a
            // wrong click asks that same state again.
            for (int miss = 0; miss < 2; ++miss) {
                // The next state number always differs from the one asked, so this click is always
                // wrong.
                const auto outcome = GameRules::answerOnMap(state, (state.currentState + 1) % 48);
                QCOMPARE(outcome.verdict, Verdict::Wrong);
                QVERIFY(!outcome.gameOver);
                ++clicks;
                // With one slot left, the wrong-answer exchange is with itself, so the same state
                // is asked again.
                if (state.lastOpenSlot == 0)
                    QCOMPARE(state.currentState, asked);
            }
            const Integer again = state.currentState;
            const auto outcome = GameRules::answerOnMap(state, again);
            QCOMPARE(outcome.verdict, Verdict::Right);
            QCOMPARE(outcome.gameOver, state.lastOpenSlot < 0);
            ++clicks;
            QVERIFY(clicks <= 3 * 48);
        }
        QCOMPARE(clicks, 3 * 48);
        QCOMPARE(state.statesRight, 48);
        QCOMPARE(state.lastOpenSlot, -1);
        // Find All States walks its queue through lastOpenSlot and leaves questionIndex at 0.
        QCOMPARE(state.questionIndex, 0);
        QVERIFY(std::all_of(state.stateFound.begin(), state.stateFound.end(), [](bool f) { return f; }));
        QCOMPARE(GameRules::answerOnMap(state, 0).verdict, Verdict::Ignored);
        QCOMPARE(state.lastOpenSlot, -1);
    }

    void pickNamesMovesOnAfterEveryAnswer()
    {
        GameState state = preparedGame(PickNames);
        for (int q = 0; q < 48; ++q) {
            const Integer asked = state.currentState;
            // Even questions are answered right, so 24 of 48 score.
            const bool answerRight = q % 2 == 0;
            const auto outcome = GameRules::answerOnNameButton(state, answerRight ? asked : (asked + 1) % 48);
            QCOMPARE(outcome.verdict, answerRight ? Verdict::Right : Verdict::Wrong);
            QCOMPARE(outcome.gameOver, q == 47);
        }
        QCOMPARE(state.statesRight, 24);
        QCOMPARE(GameRules::answerOnNameButton(state, 0).verdict, Verdict::Ignored);
        QCOMPARE(state.questionIndex, 48);
    }

    void promptFollowsTheSetInPlay()
    {
        GameState state = preparedGame(PickStates);
        // Setting currentState directly picks the prompt: state 10's name, or its capital once
        // playCapitals is set.
        state.currentState = 10;
        QCOMPARE(GameRules::promptText(state), QStringLiteral("Illinois"));
        state.playCapitals = true;
        QCOMPARE(GameRules::promptText(state), QStringLiteral("Springfield"));
    }

    // --- the clock ---

    void clockText_data()
    {
        QTest::addColumn<float>("elapsed");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << 0.0f << "00:00:00";
        QTest::newRow("quarter second") << 0.25f << "00:00:25";
        QTest::newRow("seconds round up") << 61.5f << "01:02:50";
        QTest::newRow("59.6 reads sixty") << 59.6f << "00:60:60";
        QTest::newRow("hundredths reach 100") << 5.996f << "00:06:100";
        QTest::newRow("an ordinary game") << 427.42f << "07:07:42";
        // 40000 s is 666 whole minutes plus 40 s; the last row's 50000 minutes passes 32767, so
        // the minutes are not held in 16 bits.
        QTest::newRow("past 546 minutes") << 40000.0f << "666:40:00";
        QTest::newRow("past 16-bit minutes") << 3000000.0f << "50000:00:00";
    }
    void clockText()
    {
        QFETCH(float, elapsed);
        QFETCH(QString, text);
        QCOMPARE(ClockText::fromElapsed(elapsed).text(), text);
    }

    void clockFaceDrawsTheFirstTwoCharactersOfEachPart()
    {
        // The face draws six digits, the first two characters of each part, at fixed places; for
        // 5.996 s the parts 00, 06 and 100 give 000610, so the third digit of 100 is never drawn.
        const auto &places = ClockText::digitPlaces();
        const ClockText clock = ClockText::fromElapsed(5.996f);
        QString drawn;
        for (const auto &place : places)
            drawn += clock.part(place.part).at(place.character);
        QCOMPARE(drawn, QStringLiteral("000610"));
        QCOMPARE(places[0].position, QPoint(5, 7));
        QCOMPARE(places[3].position, QPoint(85, 7));
        QCOMPARE(places[5].position, QPoint(143, 7));
    }

    // --- colours ---

    void colourTimesBrightness_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<double>("brightness");
        QTest::addColumn<int>("shown");
        QTest::newRow("neutral") << 140 << 1.0 << 140;
        QTest::newRow("darker") << 140 << 0.95 << 133;
        QTest::newRow("lighter") << 140 << 1.05 << 147;
        QTest::newRow("factor 2 capped") << 130 << 2.0 << 255;
        QTest::newRow("factor 2 below cap") << 120 << 2.0 << 240;
        QTest::newRow("half to even down") << 125 << 0.5 << 62;
        QTest::newRow("half to even up") << 127 << 0.5 << 64;
        QTest::newRow("far past 16 bits") << 165 << 1000.0 << 255;
    }
    void colourTimesBrightness()
    {
        QFETCH(int, channel);
        QFETCH(double, brightness);
        QFETCH(int, shown);
        // Each channel on its own, the others fixed, so a channel mix-up shows.
        const Long colour = StateColours::scaled(Colours::value(channel, 120, 160), brightness);
        QCOMPARE(Colours::red(colour), shown);
        // The same value in the blue channel must scale the same way, while red, 100, follows its
        // own product, which catches a channel read from the wrong place.
        const Long swapped = StateColours::scaled(Colours::value(100, 120, channel), brightness);
        QCOMPARE(Colours::blue(swapped), shown);
        QCOMPARE(Colours::red(swapped), std::min(255, int(nearestEven(100 * brightness))));
    }

    void brightnessStepsStayWithinBoundsAndComeBack()
    {
        // A step multiplies the factor, so a darker step then a lighter one gives 0.95 × 1.05, not
        // 1.0.
        QCOMPARE(StateColours::stepped(1.0, StateColours::DarkerStep), 0.95);
        QCOMPARE(StateColours::stepped(StateColours::stepped(1.0, 0.95), 1.05), 0.95 * 1.05);

        // 2000 darker steps would fall far below any bound, so landing exactly on
        // MinimumBrightness shows the step clamps, and one lighter step can still leave it.
        double factor = 1.0;
        for (int i = 0; i < 2000; ++i)
            factor = StateColours::stepped(factor, StateColours::DarkerStep);
        QCOMPARE(factor, StateColours::MinimumBrightness);
        QVERIFY(StateColours::stepped(factor, StateColours::LighterStep) > factor);

        for (int i = 0; i < 2000; ++i)
            factor = StateColours::stepped(factor, StateColours::LighterStep);
        QCOMPARE(factor, StateColours::MaximumBrightness);
        QVERIFY(StateColours::stepped(factor, StateColours::DarkerStep) < factor);

    }

    // The upper bound is where the darkest channel a base colour can have
    // reaches 255: there every state shows white, and one darker step from
    // it changes a colour again.
    void brightnessStopsWhereEveryStateIsWhite()
    {
        // Three draws of 0.0 give the darkest base colour, with each channel at BaseChannelLow;
        // the upper brightness bound must turn that colour white.
        ScriptedRandom darkest({0.0, 0.0, 0.0});
        const Long base = StateColours::drawBaseColour(darkest);
        QCOMPARE(Colours::red(base), StateColours::BaseChannelLow);
        QCOMPARE(StateColours::scaled(base, StateColours::MaximumBrightness), Colours::value(255, 255, 255));
        const double stepBelow = StateColours::stepped(StateColours::MaximumBrightness, StateColours::DarkerStep);
        QVERIFY(Colours::red(StateColours::scaled(base, stepBelow)) < 255);
        // Lighter steps from 1 stop at the bound after a handful of presses.
        double factor = 1.0;
        int presses = 0;
        while (factor < StateColours::MaximumBrightness && presses < 100) {
            factor = StateColours::stepped(factor, StateColours::LighterStep);
            ++presses;
        }
        QCOMPARE(factor, StateColours::MaximumBrightness);
        QCOMPARE(presses, 16); // 1.05^15 = 2.08 < 255/120 = 2.125 < 1.05^16
    }

    void storedBrightnessOutsideTheBounds_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("read");
        QTest::newRow("in range") << 1.5 << 1.5;
        QTest::newRow("zero") << 0.0 << 1.0;
        QTest::newRow("negative") << -0.95 << 1.0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 1.0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 1.0;
        QTest::newRow("too dark") << 0.01 << StateColours::MinimumBrightness;
        QTest::newRow("too light") << 20.0 << StateColours::MaximumBrightness;
    }
    void storedBrightnessOutsideTheBounds()
    {
        QFETCH(double, stored);
        QFETCH(double, read);
        QCOMPARE(StateColours::bounded(stored), read);
    }

    void baseColourIsDrawnRedGreenBlue()
    {
        // The three draws are taken for red, green and blue in that order; the lowest draw gives
        // 120, the middle lands on a half and rounds to even, the highest rounds up to 165.
        ScriptedRandom random({0.0, 0.5, 0.9999999});
        const Long colour = StateColours::drawBaseColour(random);
        QCOMPARE(Colours::red(colour), 120);
        QCOMPARE(Colours::green(colour), 142); // 142.5, half to even
        QCOMPARE(Colours::blue(colour), 165);
    }

    void recolourMatchesAFreshLoad()
    {
        GameState state;
        // Two steps' worth of brightness, 0.95 × 1.05, so recolour must use the stored factor
        // rather than 1.0.
        state.brightness = 0.95 * 1.05;
        for (int n = 0; n < 48; ++n)
            state.stateBaseColour[n] = Colours::value(120 + n, 165 - n, 140);
        StateColours::recolour(state);
        for (int n = 0; n < 48; ++n)
            QCOMPARE(state.stateColour[n], StateColours::scaled(state.stateBaseColour[n], 0.95 * 1.05));
        // Slot 48 has no state and must stay 0.
        QCOMPARE(state.stateColour[48], 0);
    }

    // --- hover ---

    void hoverMovesTheHighlight_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("leaveStates");
        QTest::addColumn<int>("hovered");
        QTest::addColumn<int>("foundState"); // -1: none found
        QTest::addColumn<int>("movedOnto");
        QTest::addColumn<bool>("paints");
        QTest::addColumn<int>("restored");
        QTest::addColumn<bool>("clearsPicture");

        const int none = NoHoveredState;
        // Pick Names and a repeat of the hovered state paint nothing; a found state is painted
        // only when leaveStates is off; leaving a found state restores it but keeps its picture.
        QTest::newRow("first state") << int(PickStates) << true << none << -1 << 5 << true << none << false;
        QTest::newRow("next state") << int(FindAllStates) << true << 3 << -1 << 5 << true << 3 << true;
        QTest::newRow("same state again") << int(PickStates) << true << 5 << -1 << 5 << false << none << false;
        QTest::newRow("pick names paints nothing") << int(PickNames) << true << none << -1 << 5 << false << none << false;
        QTest::newRow("onto a found state, leaving states") << int(PickStates) << true << 3 << 5 << 5 << false << none << false;
        QTest::newRow("onto a found state, not leaving") << int(PickStates) << false << 3 << 5 << 5 << true << 3 << true;
        QTest::newRow("off a found state keeps its picture") << int(PickStates) << false << 5 << 5 << 7 << true << 5 << false;
    }
    void hoverMovesTheHighlight()
    {
        QFETCH(int, mode);
        QFETCH(bool, leaveStates);
        QFETCH(int, hovered);
        QFETCH(int, foundState);
        QFETCH(int, movedOnto);
        QFETCH(bool, paints);
        QFETCH(int, restored);
        QFETCH(bool, clearsPicture);
        GameState state;
        state.gameMode = static_cast<Integer>(mode);
        state.leaveStates = leaveStates;
        state.hoveredState = static_cast<Integer>(hovered);
        if (foundState >= 0)
            state.stateFound[foundState] = true;
        const HoverHighlight::Move move = HoverHighlight::moveTo(state, movedOnto);
        QCOMPARE(move.paintWhite, paints);
        QCOMPARE(int(move.restoredState), restored);
        QCOMPARE(move.clearRestoredPicture, clearsPicture);
        // hoveredState changes only when the new state is painted; otherwise it keeps the old
        // value.
        QCOMPARE(int(state.hoveredState), paints ? movedOnto : hovered);
    }
};

// The rules need no application object, so the test runs without one.
QTEST_APPLESS_MAIN(BoardRulesTest)
#include "tst_boardrules.moc"
