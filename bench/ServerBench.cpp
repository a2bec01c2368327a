// The million-card project in a file and in a server database, side by side in each
// iteration: the board switched to another day, a card opened and saved, and Find. They run
// when ZEL_BENCH_SERVER names the socket folder of a server whose role zelcards may make
// databases (scripts/bench starts one); the server's copy of the project is generated on first
// use and kept, as the file is.

#include "BenchProject.h"
#include "SideBySide.h"

#include "card/CardLoad.h"
#include "card/CardSave.h"
#include "core/Conversation.h"
#include "db/Connection.h"
#include "store/FindIndex.h"
#include "store/FindStore.h"
#include "store/ProjectGenerator.h"
#include "store/Schema.h"

#include <QFile>
#include <chrono>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <libpq-fe.h>
#include <memory>
#include <stdexcept>

namespace zel::bench {

namespace {

QString databaseUri(const QString& database) {
    const QString folder = qEnvironmentVariable("ZEL_BENCH_SERVER");
    return QStringLiteral("postgresql:///%1?host=%2&user=zelcards")
        .arg(database, QString::fromLatin1(QUrl::toPercentEncoding(folder)));
}

// Runs one statement on a database of the server; returns the first value of its first row.
QString serverRun(const QString& database, const QString& sql) {
    std::unique_ptr<PGconn, void (*)(PGconn*)> conn(
        PQconnectdb(databaseUri(database).toUtf8().constData()), PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(conn.get()));
    std::unique_ptr<PGresult, void (*)(PGresult*)> result(
        PQexec(conn.get(), sql.toUtf8().constData()), PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(PQerrorMessage(conn.get()));
    return PQntuples(result.get()) > 0 ? QString::fromUtf8(PQgetvalue(result.get(), 0, 0))
                                       : QString();
}

// The server's copy of BenchProject(cards): the same generator, the same cards. Made under
// another name and renamed when complete, so an interrupted run leaves nothing that looks
// finished; analysed once made, as a server's own upkeep would soon do.
QString ServerBenchProject(int cards) {
    const QString name = QStringLiteral("zel_bench_%1_v%2").arg(cards).arg(kBenchDataVersion);
    const QString part = name + QStringLiteral("_part");
    if (serverRun(QStringLiteral("postgres"),
                  QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = '%1'")
                      .arg(name)) == u"1")
        return databaseUri(name);
    std::fprintf(stderr, "Generating %s on the server ...\n", qPrintable(name));
    serverRun(QStringLiteral("postgres"),
              QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(part));
    serverRun(QStringLiteral("postgres"),
              QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(part));
    CreateProject(databaseUri(part), QStringLiteral("admin"), QDateTime(kBenchDay, QTime(8, 0)));
    {
        Connection db;
        db.open(databaseUri(part));
        GenerateCards(db, cards, kBenchDay, kBenchOtherDay);
    }
    serverRun(part, QStringLiteral("VACUUM ANALYZE"));
    serverRun(QStringLiteral("postgres"),
              QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(part, name));
    return databaseUri(name);
}

bool haveServer(benchmark::State& state) {
    if (!qEnvironmentVariableIsEmpty("ZEL_BENCH_SERVER")) return true;
    state.SkipWithError("no server: scripts/bench starts one");
    return false;
}

// A board on the file and one on the server, each opened once for the whole run. The file is
// a copy, since a save writes to it.
struct TwoBoards {
    std::unique_ptr<OpenBoard> file, server;

    static TwoBoards& shared() {
        static TwoBoards boards;
        if (!boards.file) {
            const QString copy = BenchProject(1000000) + QStringLiteral(".server-bench.mdb");
            QFile::remove(copy);
            QFile::remove(Connection::lockFilePath(copy));
            if (!QFile::copy(BenchProject(1000000), copy))
                throw std::runtime_error("cannot copy the project");
            boards.file = std::make_unique<OpenBoard>(copy);
            // Made as the program makes it behind the first board of a project.
            EnsureFindIndex(EnsureConnectionOpen(boards.file->ctx));
            boards.server = std::make_unique<OpenBoard>(ServerBenchProject(1000000));
            const auto start = std::chrono::steady_clock::now();
            Connection& server = EnsureConnectionOpen(boards.server->ctx);
            if (!HasFindIndex(server)) {
                if (!EnsureFindIndex(server))
                    throw std::runtime_error("the server cannot make Find's index");
                std::fprintf(stderr, "Find's index made on the server in %.1f s\n",
                             std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                                           start)
                                 .count());
            }
        }
        return boards;
    }
};

// What the user waits for on picking another day: the board's cards read and laid out again
// (the painting is the same whichever engine read them).
void ServerBoardSwitch(benchmark::State& state) {
    if (!haveServer(state)) return;
    TwoBoards& boards = TwoBoards::shared();
    bool other = false;
    {
        SideBySide ways(state, {"file_ms", "server_ms"});
        for (auto _ : state) {
            other = !other;
            const QDate day = other ? kBenchOtherDay : kBenchDay;
            ways.time(0, [&] { boards.file->showDay(day); });
            ways.time(1, [&] { boards.server->showDay(day); });
        }
    }
    boards.file->showDay(kBenchDay);
    boards.server->showDay(kBenchDay);
    if (boards.file->scene->cardCount() != boards.server->scene->cardCount())
        state.SkipWithError("the file and the server show different boards");
    state.counters["cards"] = boards.server->scene->cardCount();
}

// A card of the board opened as its button opens it, one field changed and saved with every
// check of the save, each round a different card.
void openAndSave(OpenBoard& board, size_t round) {
    AppContext& ctx = board.ctx;
    std::vector<int> shown; // board indexes that hold a card
    for (size_t i = 0; i < ctx.view.CardRefs.size(); ++i)
        if (ctx.view.CardRefs[i] > 0) shown.push_back(int(i));
    if (shown.empty()) throw std::runtime_error("the board shows no cards");
    const int index = shown[round % shown.size()];
    ctx.card = {};
    ctx.card.BoardIndex = index;
    ctx.card.CardRef = ctx.view.CardRefs[size_t(index)];
    CardLoad v;
    LoadCardValues(ctx, v);
    CardForm f = FormAsLoaded(v);
    f.fields[2] = QStringLiteral("Saved %1").arg(round);
    const SaveOutcome saved = RunConversation(SaveCard(ctx, f), [&ctx](const CardSaveStep& step) {
        return step.prompt ? ctx.prompter.show(*step.prompt) : int(Prompter::Ok);
    });
    if (saved != SaveOutcome::Saved) throw std::runtime_error("the card was not saved");
}

void ServerCardSave(benchmark::State& state) {
    if (!haveServer(state)) return;
    TwoBoards& boards = TwoBoards::shared();
    size_t round = 0;
    try {
        SideBySide ways(state, {"file_ms", "server_ms"});
        for (auto _ : state) {
            ++round;
            ways.time(0, [&] { openAndSave(*boards.file, round); });
            ways.time(1, [&] { openAndSave(*boards.server, round); });
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    // Each statement is a round trip to the server.
    Connection& server = EnsureConnectionOpen(boards.server->ctx);
    int statements = 0;
    server.watchStatements([&statements](const QByteArray&) { ++statements; });
    openAndSave(*boards.server, ++round);
    server.watchStatements({});
    state.counters["statements"] = statements;
}

// A one-word Find of all cards, from the file's word index and from the server's.
void ServerFind(benchmark::State& state) {
    if (!haveServer(state)) return;
    TwoBoards& boards = TwoBoards::shared();
    const FindQuery query{{FindTerm::text(QStringLiteral("J04711"))}, FindScope::AllCards, {}};
    const FindTitles titles;
    FindStore file(EnsureConnectionOpen(boards.file->ctx)),
        server(EnsureConnectionOpen(boards.server->ctx));
    size_t inFile = 0, onServer = 0;
    {
        SideBySide ways(state, {"file_ms", "server_ms"});
        for (auto _ : state) {
            ways.time(0, [&] { inFile = file.search(query, titles, false).size(); });
            ways.time(1, [&] { onServer = server.search(query, titles, false).size(); });
        }
    }
    if (inFile != onServer) state.SkipWithError("the file and the server found different cards");
    state.counters["cards"] = double(onServer);
}

} // namespace

BENCHMARK(ServerBoardSwitch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(ServerCardSave)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(ServerFind)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace zel::bench
