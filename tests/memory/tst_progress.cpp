/*
 * Tests the layer that turns played games into card answers, and card memories into a review list,
 * known counts and a text for each card. cardAnswers maps each answer of an AnswerRecord to a Card
 * whose kind follows the game mode and the capitals option, and playedGameOf builds a PlayedGame
 * from the GameState at its end. Progress keeps a CardMemory for each card and, given a time,
 * works out which cards are due, which are known, the headline and the card texts. Every test
 * measures ages from the fixed instant Now, so day counts and texts come out the same on every
 * run.
 */
#include "playedgame.h"
#include "progress.h"

#include <QTest>

// How QCOMPARE shows a card.
char *toString(const Card &card)
{
    // Shown as the kind's integer and the state index with a slash between them. The returned
    // string comes from QTest::toString, which QTest frees after printing it.
    return QTest::toString(QStringLiteral("%1/%2").arg(int(card.kind)).arg(card.state));
}

namespace {

// Milliseconds in a day, the unit of lastAnsweredAt and answeredAt.
constexpr qint64 Day = 86400000;
const qint64 Now = QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();

// Returns the catalogue index of the state with this name, or -1 if none matches, so a test can
// name a state without knowing its index.
int stateNamed(const char *name)
{
    for (int n = 0; n < StateCount; ++n)
        if (StateCatalogue::stateName(n) == QLatin1String(name))
            return n;
    return -1;
}

// A card last answered the given days before Now, with that stability.
CardMemory seen(double stability, double daysAgo, bool lastRight = true, int asked = 1, int right = 1)
{
    CardMemory card;
    // The second value is the same for every card made here, so only stability, age and the answer
    // counts differ between cards.
    card.memory = {stability, 5};
    card.asked = asked;
    card.answeredRight = right;
    card.lastRight = lastRight;
    // daysAgo may be a fraction. For example, 0.01 days is 864000 ms before Now.
    card.lastAnsweredAt = Now - qint64(daysAgo * Day);
    return card;
}

} // namespace

class TestProgress : public QObject
{
    Q_OBJECT

private slots:
    void eachAnswerTrainsTheCardOfItsGame_data()
    {
        QTest::addColumn<int>("gameMode");
        QTest::addColumn<bool>("capitals");
        QTest::addColumn<int>("kind");
        // Pick States and Find All States train the same kinds of card, and Pick Names trains the
        // naming kinds. Capitals switches each to its capital kind.
        QTest::newRow("Pick States") << int(PickStates) << false << int(CardKind::FindByName);
        QTest::newRow("Pick States, capitals") << int(PickStates) << true << int(CardKind::FindByCapital);
        QTest::newRow("Find All States") << int(FindAllStates) << false << int(CardKind::FindByName);
        QTest::newRow("Find All States, capitals") << int(FindAllStates) << true << int(CardKind::FindByCapital);
        QTest::newRow("Pick Names") << int(PickNames) << false << int(CardKind::NameState);
        QTest::newRow("Pick Names, capitals") << int(PickNames) << true << int(CardKind::NameCapital);
    }

    void eachAnswerTrainsTheCardOfItsGame()
    {
        QFETCH(int, gameMode);
        QFETCH(bool, capitals);
        QFETCH(int, kind);
        PlayedGame game;
        game.gameMode = Integer(gameMode);
        game.capitals = capitals;
        game.startedAt = QDateTime::fromMSecsSinceEpoch(Now, Qt::UTC);
        AnswerRecord record;
        // The float is the time since the game began (2.5, 4.0 and 4.0 s). The second number is
        // the state given, as answers[1].given shows.
        record.answers = {{7, 7, AnswerControl::StateWindow, true, 2.5f},
                          {30, 12, AnswerControl::Star, false, 4.0f},
                          {30, 30, AnswerControl::StateWindow, true, 4.0f}};
        const QList<CardAnswer> answers = cardAnswers(game, record);
        QCOMPARE(answers.size(), 3);
        const CardKind expected = static_cast<CardKind>(kind);
        QCOMPARE(answers[0].card, (Card{expected, 7}));
        QCOMPARE(answers[1].card, (Card{expected, 30}));
        QCOMPARE(answers[2].card, (Card{expected, 30}));
        QCOMPARE(answers[1].given, 12);
        QCOMPARE(answers[1].right, false);
        // startedAt is Now, so 4.0 s into the game is Now + 4000 ms.
        QCOMPARE(answers[1].answeredAt, Now + 4000);
        // The time each took: from the start, then from the answer before.
        QCOMPARE(answers[0].seconds, 2.5);
        QCOMPARE(answers[1].seconds, 1.5);
        // Two answers at the same 4.0 s give 0 s for the second, and the answer is still kept, as
        // the count of three shows.
        QCOMPARE(answers[2].seconds, 0.0);
        // The game that asks a card again plays its kind.
        QCOMPARE(CardKinds::gameMode(expected), gameMode == PickNames ? Integer(PickNames) : Integer(PickStates));
        QCOMPARE(CardKinds::playsCapitals(expected), capitals);
    }

    void aGameIsTakenFromTheGameState_data()
    {
        QTest::addColumn<bool>("practice");
        QTest::addColumn<bool>("aborted");
        QTest::addColumn<int>("score");
        // Only a normal game keeps its score of 7321; aborted and practice games carry 0.
        QTest::newRow("a game") << false << false << 7321;
        QTest::newRow("aborted") << false << true << 0;
        QTest::newRow("practice") << true << false << 0;
    }

    void aGameIsTakenFromTheGameState()
    {
        QFETCH(bool, practice);
        QFETCH(bool, aborted);
        QFETCH(int, score);
        GameState state;
        state.gameMode = PickNames;
        state.playCapitals = true;
        state.gameAborted = aborted;
        // Here a non-empty list of practice questions is what marks the game as practice.
        if (practice)
            state.practiceQuestions = {4, 9};
        state.elapsedSeconds = 61.25f;
        state.score = 7321;
        const QDateTime ended = QDateTime::fromMSecsSinceEpoch(Now, Qt::UTC);
        const PlayedGame game = playedGameOf(state, ended);
        QCOMPARE(game.gameMode, Integer(PickNames));
        QVERIFY(game.capitals);
        QCOMPARE(game.practice, practice);
        QCOMPARE(game.aborted, aborted);
        QCOMPARE(game.elapsedSeconds, 61.25);
        // The start is worked back from the end: 61.25 s of play is 61250 ms before Now.
        QCOMPARE(game.startedAt.toMSecsSinceEpoch(), Now - 61250);
        QCOMPARE(game.score, Long(score));
    }

    void aGameWithoutAModeOrAnAnswerToNoStateTrainsNothing()
    {
        AnswerRecord record;
        record.answers = {{7, 7, AnswerControl::StateWindow, true, 2.5f}};
        // A default PlayedGame has no mode, so even a right answer gives no card.
        QVERIFY(cardAnswers(PlayedGame{}, record).isEmpty());
        PlayedGame game;
        game.gameMode = PickStates;
        record.answers = {{StateCount, 7, AnswerControl::StateWindow, false, 2.5f},
                          {-1, 7, AnswerControl::StateWindow, false, 3.5f}};
        // With a mode set, asked states of StateCount and -1 are out of range and are both
        // dropped.
        QVERIFY(cardAnswers(game, record).isEmpty());
    }

    void missedLastTimeComesFirstThenTheLeastLikelyRecalled()
    {
        Progress progress;
        const Card missedRecently{CardKind::FindByName, 3};
        const Card missedLongAgo{CardKind::FindByName, 9};
        const Card fading{CardKind::FindByName, 20};
        const Card nearlyForgotten{CardKind::FindByName, 40};
        const Card known{CardKind::FindByName, 0};
        const Card otherKind{CardKind::NameCapital, 5};
        // Model recall right after a miss is high; it is due all the same.
        progress.memory(missedRecently) = seen(0.4, 0.01, false);
        progress.memory(missedLongAgo) = seen(0.4, 30, false, 3, 2);
        progress.memory(fading) = seen(2, 5);
        progress.memory(nearlyForgotten) = seen(1, 60);
        progress.memory(known) = seen(30, 2);
        progress.memory(otherKind) = seen(1, 10);

        // Missed cards come first, then the rest by rising recall. The ratio of age to stability
        // is 60 for nearlyForgotten, 10 for otherKind and 2.5 for fading. known, at 2 days over
        // stability 30, is not due. Without a kind, cards of every kind are mixed in one list.
        QCOMPARE(progress.dueCards(Now),
                 (QList<Card>{missedLongAgo, missedRecently, nearlyForgotten, otherKind, fading}));
        QCOMPARE(progress.dueCards(Now, CardKind::FindByName),
                 (QList<Card>{missedLongAgo, missedRecently, nearlyForgotten, fading}));
        // No NameState card has a memory, so filtering by that kind leaves nothing.
        QVERIFY(progress.dueCards(Now, CardKind::NameState).isEmpty());
        QVERIFY(progress.isKnown(known, Now));
        QVERIFY(!progress.isKnown(missedRecently, Now));
        // Recall above 0.9 and yet not known: a miss last time outweighs recall.
        QVERIFY(progress.memory(missedRecently).modelRecall(Now) > 0.9);
        // Never asked: neither known nor due.
        QVERIFY(!progress.isKnown(Card{CardKind::FindByName, 1}, Now));
    }

    void atMostTwelveAreDue()
    {
        Progress progress;
        // State s was last seen 1 + s days ago at stability 1, so higher states have lower recall;
        // all thirty are due.
        for (int state = 0; state < 30; ++state)
            progress.memory(Card{CardKind::NameState, state}) = seen(1, 1 + state);
        const QList<Card> due = progress.dueCards(Now);
        QCOMPARE(due.size(), Progress::DueLimit);
        // The ones seen longest ago are the least likely recalled.
        for (int i = 0; i < due.size(); ++i)
            QCOMPARE(due[i], (Card{CardKind::NameState, 29 - i}));
    }

    void headlineCountsEachStateByItsAskedCards()
    {
        Progress progress;
        QVERIFY(progress.isEmpty());
        // Even with no progress, the counts are out of all 48 states and 48 capitals.
        QCOMPARE(progress.headline(Now), QStringLiteral("You know 0 of 48 states and 0 of 48 capitals"));
        // Known by either name card alone.
        progress.memory(Card{CardKind::FindByName, 0}) = seen(30, 1);
        progress.memory(Card{CardKind::NameState, 1}) = seen(30, 1);
        // Known one way, forgotten the other: not counted.
        progress.memory(Card{CardKind::FindByName, 2}) = seen(30, 1);
        progress.memory(Card{CardKind::NameState, 2}) = seen(1, 40);
        // Known both ways.
        progress.memory(Card{CardKind::FindByName, 3}) = seen(30, 1);
        progress.memory(Card{CardKind::NameState, 3}) = seen(30, 1);
        // Capitals: one known, one missed last time.
        progress.memory(Card{CardKind::NameCapital, 4}) = seen(30, 1);
        progress.memory(Card{CardKind::FindByCapital, 5}) = seen(30, 0.1, false);
        QVERIFY(!progress.isEmpty());
        // States 0, 1 and 3 count. State 2 does not, because one of its asked cards is forgotten
        // after 40 days at stability 1.
        QCOMPARE(progress.knownStates(Now), 3);
        // State 4 counts. State 5's capital card was missed last time, so it is not known despite
        // stability 30.
        QCOMPARE(progress.knownCapitals(Now), 1);
        QCOMPARE(progress.headline(Now), QStringLiteral("You know 3 of 48 states and 1 of 48 capitals"));
    }

    void cardTextSaysHowLikelyWhenAndHowOften_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<CardMemory>("card");
        QTest::addColumn<QString>("text");
        // Recall after 3 days at stability 10 is 0.9666.
        QTest::newRow("seen 3 days ago") << int(CardKind::FindByName) << seen(10, 3.2, true, 8, 7)
                                         << "Nebraska: 96 % likely, last seen 3 days ago, 7 of 8 right";
        // An answer 1.5 days ago reads as yesterday, where 3.2 days reads as 3 days ago.
        QTest::newRow("seen yesterday") << int(CardKind::NameState) << seen(10, 1.5, true, 2, 2)
                                        << "Nebraska: 98 % likely, last seen yesterday, 2 of 2 right";
        // A card missed last time says so in place of a percentage.
        QTest::newRow("missed today") << int(CardKind::FindByName) << seen(0.4, 0.2, false, 1, 0)
                                      << "Nebraska: missed last time, last seen today, 0 of 1 right";
        // Capital kinds put the capital before the state's name.
        QTest::newRow("a capital") << int(CardKind::NameCapital) << seen(10, 3.2, true, 8, 7)
                                   << "Lincoln, Nebraska: 96 % likely, last seen 3 days ago, 7 of 8 right";
        // A default CardMemory counts as never asked, and its text shows no figures.
        QTest::newRow("never asked") << int(CardKind::FindByCapital) << CardMemory{}
                                     << "Lincoln, Nebraska: not asked yet";
    }

    void cardTextSaysHowLikelyWhenAndHowOften()
    {
        QFETCH(int, kind);
        QFETCH(CardMemory, card);
        QFETCH(QString, text);
        Progress progress;
        // The state is found by name, so the expected texts do not depend on where Nebraska sits
        // in the catalogue.
        const Card nebraska{static_cast<CardKind>(kind), stateNamed("Nebraska")};
        progress.memory(nebraska) = card;
        QCOMPARE(progress.cardText(nebraska, Now), text);
    }
};

// Runs without a GUI application.
QTEST_GUILESS_MAIN(TestProgress)
#include "tst_progress.moc"
