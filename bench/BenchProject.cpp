/*
 * Generates benchmark projects on disk once and reuses them, and opens a project the way the board
 * window does. BenchProject names the file from the card count and kBenchDataVersion, so a newer
 * generator gets a new file. It returns the file if it exists, or else builds it under a
 * ".part.mdb" name and renames it when done. OpenBoard fills the session, loads the board
 * settings, sizes the window to fit every panel and builds the scene. showDay then retitles,
 * relabels and refreshes that scene for another date.
 */
#include "BenchProject.h"

#include "board/BoardLayout.h"
#include "board/Navigation.h"
#include "board/RefreshBoard.h"
#include "core/Locale.h"
#include "store/BoardSettingsLoad.h"
#include "store/ProjectGenerator.h"
#include "store/Schema.h"
#include "db/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace zel::bench {

namespace {

QString dataFolder() {
    const QString env = qEnvironmentVariable("ZEL_BENCH_DATA");
    // With no variable set, the folder is relative to the executable's folder, so it does not
    // depend on the working directory.
    return env.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-data")
                         : env;
}

} // namespace

QString BenchProject(int cards) {
    const QDir folder(dataFolder());
    const QString path =
        QFileInfo(
            folder.filePath(QStringLiteral("cards-%1-v%2.mdb").arg(cards).arg(kBenchDataVersion)))
            .absoluteFilePath();
    if (QFileInfo::exists(path)) return path;
    QDir().mkpath(folder.path());
    std::fprintf(stderr, "Generating %s ...\n", qPrintable(QDir::toNativeSeparators(path)));
    // Made under another name and renamed when complete: an interrupted run leaves no
    // project that looks finished.
    const QString part = path + QStringLiteral(".part.mdb");
    // A leftover part file and its lock from an interrupted run are removed, so CreateProject
    // starts from nothing.
    QFile::remove(part);
    QFile::remove(Connection::lockFilePath(part));
    CreateProject(part, QStringLiteral("admin"), QDateTime(kBenchDay, QTime(8, 0)));
    {
        // The block ends the connection's lifetime before the rename below.
        Connection db;
        db.open(part);
        GenerateCards(db, cards, kBenchDay, kBenchOtherDay);
    }
    QFile::rename(part, path);
    return path;
}

OpenBoard::OpenBoard(const QString& project) {
    ctx.session.ProjectPath = project;
    ctx.session.LoginId = QStringLiteral("admin");
    ctx.session.Strength = Rights::fullUser();
    ctx.session.BoardFontName = ChooseBoardFont();
    ctx.session.ProgramFolder = QCoreApplication::applicationDirPath() + QDir::separator();
    ctx.session.IconPath = ctx.session.ProgramFolder;
    ctx.view.SelectedDate = ctx.clock.today();
    LoadBoardSettings(ctx);
    const BoardSettings& b = ctx.board;
    // Each panel gets 60 twips of margin plus 2000 overall. For example, 54 panels of width 1500
    // give 54 × 1560 + 2000 = 86240, which beats 1920 pixels in twips, so every panel fits.
    windowWidth = std::max(Twips::fromPixels(1920), b.PanelCount * (b.PanelWidth + 60) + 2000);
    scene = std::make_unique<BoardScene>(ctx);
    BuildBoard(ctx, *scene, windowWidth, windowWidth, windowHeight);
}

void OpenBoard::showDay(const QDate& day) {
    ctx.view.SelectedDate = day;
    // The date is set first because BoardTitle reads it from ctx.
    ctx.texts.SystemTitle = BoardTitle(ctx, ctx.clock);
    scene->layout().title = ctx.texts.SystemTitle;
    PopulatePanelLabels(ctx, scene->layout());
    RefreshBoard(ctx, *scene);
}

} // namespace zel::bench
