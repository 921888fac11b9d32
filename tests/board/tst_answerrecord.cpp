// The record of a game's answers as the rules fill it, and the rounds of
// fewer than 48 states that practise the misses, without any window.
#include "preparedgame.h"
#include "questionorder.h"

#include <QTest>
#include <algorithm>

using GameRules::Verdict;

// Tests of how GameRules fills GameState::answerRecord and builds practice rounds; each slot makes
// its own GameState and never touches a window.
class AnswerRecordTest : public QObject
{
    Q_OBJECT

private:
    // PreparedGame::prepared scripts 96 draws that alternate places 0 and 1, an even count of one
    // exchange, so the order stays 0, 1, 2 ... and the n-th question asks state n.
    static GameState preparedGame(GameMode mode, const QList<Integer> &practice = {})
    {
        return PreparedGame::prepared(mode, practice);
    }
    static bool isPermutation(const std::array<Integer, 49> &order) { return PreparedGame::isPermutation(order); }

private slots:
    // Because question q asks state q, the states missed equal the question numbers, which is why
    // missedStates is expected to be {2, 4}.
    void pickStatesRecordsEveryAnswerInOrder()
    {
        GameState state = preparedGame(PickStates);
        // Asked 0, 1, 2 ...: the third is missed with a click on state 40's
        // window, the fifth with a click on state 9's star.
        for (int q = 0; q < 48; ++q) {
            const Integer asked = state.currentState;
            int given = asked;
            AnswerControl control = AnswerControl::StateWindow;
            if (q == 2)
                given = 40;
            if (q == 4) {
                given = 9;
                control = AnswerControl::Star;
            }
            // The clock value 1.5 q makes each answer's time unique, for example 6.0 seconds for
            // the fifth, so a shifted or reordered entry fails the comparison below.
            GameRules::answerOnMap(state, given, control, Single(1.5f * q));
        }
        const QList<RecordedAnswer> &answers = state.answerRecord.answers;
        QCOMPARE(answers.size(), 48);
        for (int q = 0; q < 48; ++q) {
            QCOMPARE(answers[q].asked, Integer(q));
            QCOMPARE(answers[q].right, q != 2 && q != 4);
            QCOMPARE(answers[q].clockSeconds, Single(1.5f * q));
        }
        QCOMPARE(answers[2].given, Integer(40));
        QCOMPARE(answers[2].control, AnswerControl::StateWindow);
        QCOMPARE(answers[4].given, Integer(9));
        QCOMPARE(answers[4].control, AnswerControl::Star);
        QCOMPARE(state.answerRecord.missedStates(), (QList<std::int16_t>{2, 4}));
        // Two calls count misses from the same record: the missed states list each asked state
        // once, misses() lists each wrong answer.
        QCOMPARE(state.answerRecord.misses().size(), 2);

        // Clicks after the end are not answers; a new game starts an empty record.
        GameRules::answerOnMap(state, 0);
        QCOMPARE(state.answerRecord.answers.size(), 48);
        QVERIFY(state.answerRecord.hasMisses());
        // Places 2 and 3 drawn 48 times again leave the order unshuffled; the point is only that
        // prepareGame empties the record whatever the draws.
        ScriptedRandom random;
        for (int i = 0; i < 48; ++i) {
            random.append(ScriptedRandom::place(2));
            random.append(ScriptedRandom::place(3));
        }
        GameRules::prepareGame(state, random);
        QVERIFY(state.answerRecord.answers.isEmpty());
        QVERIFY(!state.answerRecord.hasMisses());
    }

    // In Find All States a wrong answer moves the asked state from slot 0 to the last open slot
    // and asks the state that was there, so with the unshuffled order the first state comes round
    // last and is missed a second time when it is the only state left.
    void findAllStatesRecordsAStateMissedTwiceTwice()
    {
        GameState state = preparedGame(FindAllStates);
        const Integer first = state.currentState;
        GameRules::answerOnMap(state, 30, AnswerControl::StateWindow, 2.0f); // first goes to the back
        const Integer second = state.currentState;
        GameRules::answerOnMap(state, second, AnswerControl::StateWindow, 3.0f);
        // Each of these answers is right, so the loop ends only once every other state is found
        // and the first one is asked again.
        while (state.currentState != first)
            GameRules::answerOnMap(state, state.currentState);
        GameRules::answerOnMap(state, 31, AnswerControl::Star, 9.0f); // the same state missed again
        GameRules::answerOnMap(state, first);

        const QList<RecordedAnswer> misses = state.answerRecord.misses();
        QCOMPARE(misses.size(), 2);
        QCOMPARE(misses[0].asked, first);
        QCOMPARE(misses[0].given, Integer(30));
        QCOMPARE(misses[1].asked, first);
        QCOMPARE(misses[1].given, Integer(31));
        QCOMPARE(misses[1].control, AnswerControl::Star);
        QCOMPARE(misses[1].clockSeconds, 9.0f);
        QCOMPARE(state.answerRecord.missedStates(), QList<std::int16_t>{first});
        // 48 right answers plus the two misses of the first state.
        QCOMPARE(state.answerRecord.answers.size(), 48 + 2);
    }

    void pickNamesRecordsTheNameGiven()
    {
        GameState state = preparedGame(PickNames);
        const Integer asked = state.currentState;
        // The first state asked is 0, so naming 17 is wrong.
        GameRules::answerOnNameButton(state, 17, 4.25f);
        QCOMPARE(state.answerRecord.answers.size(), 1);
        const RecordedAnswer &miss = state.answerRecord.answers[0];
        QCOMPARE(miss.asked, asked);
        QCOMPARE(miss.given, Integer(17));
        QCOMPARE(miss.control, AnswerControl::NameButton);
        QVERIFY(!miss.right);
        QCOMPARE(miss.clockSeconds, 4.25f);
        // A map click is no answer in Pick Names, and is not recorded.
        GameRules::answerOnMap(state, state.currentState);
        QCOMPARE(state.answerRecord.answers.size(), 1);
    }

    // State 0 is answered right, 47 is given for state 1, state 2 is right; once gameAborted is
    // set the fourth click adds nothing.
    void abortedGameKeepsTheAnswersUpToTheAbort()
    {
        GameState state = preparedGame(PickStates);
        GameRules::answerOnMap(state, state.currentState);
        GameRules::answerOnMap(state, 47);
        GameRules::answerOnMap(state, state.currentState);
        state.gameAborted = true; // Escape
        GameRules::answerOnMap(state, state.currentState);
        QCOMPARE(state.answerRecord.answers.size(), 3);
        QCOMPARE(state.answerRecord.missedStates(), QList<std::int16_t>{1});
    }

    // The missed states are 5, 12 and 40 in order of first miss; 12 is missed, then answered
    // right, then missed again, and still appears once, while 9, answered right only, does not
    // appear.
    void practiceOrderHoldsEachMissedStateOnce()
    {
        AnswerRecord record;
        const QList<std::pair<int, int>> answers{{5, 6}, {9, 9}, {12, 3}, {5, 7}, {40, 41}, {12, 12}, {12, 1}};
        for (const auto &[asked, given] : answers)
            record.answers.append({Integer(asked), Integer(given), AnswerControl::StateWindow, asked == given, 0});

        // A uniform shuffle of 5, 12, 40: u = 0.9 keeps the last, 0.1 swaps the first two.
        ScriptedRandom random({0.9, 0.1});
        // Exactly two draws are used for three states; remaining() being 0 proves no third draw
        // was made.
        QCOMPARE(GameRules::practiceOrder(record, random), (QList<Integer>{12, 5, 40}));
        QCOMPARE(random.remaining(), 0);

        // Whatever the draws, the round holds exactly the missed states, once each.
        TimeSeededRandom real;
        for (unsigned long long seed = 0; seed < 50; ++seed) {
            real.seed(seed);
            QList<Integer> order = GameRules::practiceOrder(record, real);
            std::sort(order.begin(), order.end());
            QCOMPARE(order, (QList<Integer>{5, 12, 40}));
        }
        // An empty record gives an empty round without drawing: a draw from this empty script
        // would throw out_of_range.
        ScriptedRandom none;
        QVERIFY(GameRules::practiceOrder(AnswerRecord{}, none).isEmpty());
    }

    void practiceRoundAsksItsStatesInOrder_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("Pick States") << int(PickStates);
        QTest::newRow("Pick Names") << int(PickNames);
    }
    void practiceRoundAsksItsStatesInOrder()
    {
        QFETCH(int, mode);
        // The three practice states come first in the order; questionCount 3 ends the game after
        // them, although slots 0 to 47 still hold all 48 states.
        GameState state = preparedGame(GameMode(mode), {33, 2, 18});
        QCOMPARE(state.questionCount, Integer(3));
        QVERIFY(isPermutation(state.questionOrder));
        QCOMPARE(state.questionOrder[48], Integer(0));
        auto answer = [&](int n) {
            return mode == PickNames ? GameRules::answerOnNameButton(state, n) : GameRules::answerOnMap(state, n);
        };
        QCOMPARE(state.currentState, Integer(33));
        // Answering 4 for state 33 is wrong, yet Pick States and Pick Names move on to the next
        // practice state anyway.
        QCOMPARE(answer(4).verdict, Verdict::Wrong);
        QCOMPARE(state.currentState, Integer(2));
        QVERIFY(!answer(2).gameOver);
        QCOMPARE(state.currentState, Integer(18));
        QVERIFY(answer(18).gameOver);
        QVERIFY(GameRules::isOver(state));
        QCOMPARE(state.statesRight, Integer(2));
        // A click after the third answer is ignored, so the repeated answer 18 neither scores nor
        // records.
        QCOMPARE(answer(18).verdict, Verdict::Ignored);

        // The next game without a practice list is a full one again.
        GameState full = preparedGame(GameMode(mode));
        QCOMPARE(full.questionCount, Integer(48));
    }

    void practiceRoundOfFindAllStatesRequeuesWithinTheRound()
    {
        GameState state = preparedGame(FindAllStates, {7, 21});
        // lastOpenSlot 1 means two open slots, one for each practice state.
        QCOMPARE(state.lastOpenSlot, Integer(1));
        QCOMPARE(state.currentState, Integer(7));
        // The same swap as in a full game, confined to the two open slots: 21 moves to the front
        // and 7 to slot 1.
        GameRules::answerOnMap(state, 8);       // wrong: 21 asked next, 7 at the back
        QCOMPARE(state.currentState, Integer(21));
        GameRules::answerOnMap(state, 21);
        QCOMPARE(state.currentState, Integer(7));
        QVERIFY(!GameRules::isOver(state));
        QVERIFY(GameRules::answerOnMap(state, 7).gameOver);
        QCOMPARE(state.statesRight, Integer(2));
        QCOMPARE(state.answerRecord.answers.size(), 3);
    }

    void practiceListSkipsRepeatsAndNonStates()
    {
        std::array<Integer, 49> order{};
        // The two 4s collapse into one and -1 and 48 are not states, so only 4 and 0 go first and
        // the count returned is 2; the remaining slots still hold every other state once.
        QCOMPARE(QuestionOrder::askFirst(order, {4, 4, -1, 48, 0}), 2);
        QCOMPARE(order[0], Integer(4));
        QCOMPARE(order[1], Integer(0));
        QVERIFY(isPermutation(order));
    }
};

QTEST_GUILESS_MAIN(AnswerRecordTest)
#include "tst_answerrecord.moc"
