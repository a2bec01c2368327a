#include "FindStore.h"

#include "FindIndex.h"
#include "db/Connection.h"
#include "db/ForwardCursor.h"
#include "db/Recordset.h"
#include "db/SqlText.h"

namespace zel {

namespace {

// The index holds every run of three characters of the text; a word whose literal parts
// (between the Like wildcards % and _) are all shorter than that gives it nothing to look up.
bool indexCanAnswer(const QString& word) {
    int run = 0;
    for (const QChar c : word) {
        run = c == u'%' || c == u'_' ? 0 : run + 1;
        if (run >= 3) return true;
    }
    return false;
}

// Both forms give the same cards: the index's own Like test runs on the same text with the
// same rules (any case for A to Z, % and _ as wildcards), on the cards its trigrams suggest.
QString textClause(const QString& word, FindStore::Path path) {
    const QString pattern = quoteText(QLatin1Char('%') + word + QLatin1Char('%'));
    if (path == FindStore::Path::Index && indexCanAnswer(word))
        return QStringLiteral("qryFindit.Zel_Ref IN (SELECT rowid FROM tblFindText WHERE "
                              "tblFindText.Alltext Like ") +
               pattern + QLatin1Char(')');
    return QStringLiteral("qryFindit.Alltext Like ") + pattern;
}

QString title(const QString& text) {
    return quoteText(text);
}

} // namespace

FindTitles FindStore::titles() {
    FindTitles t;
    const std::pair<QString, QString*> fields[] = {
        {QStringLiteral("lblOwning_Panel"), &t.panel}, {QStringLiteral("lblZel_Start"), &t.dated},
        {QStringLiteral("lblZel3"), &t.field1},        {QStringLiteral("lblZel4"), &t.field2},
        {QStringLiteral("lblZel5"), &t.field3},
    };
    Recordset rs(db_, QStringLiteral("Select * from tblTCA"));
    for (; !rs.eof(); rs.moveNext()) {
        const QVariant name = rs.value(QStringLiteral("Zel_Cardname"));
        const QVariant alias = rs.value(QStringLiteral("Display_name"));
        if (alias.isNull()) continue;
        for (const auto& [label, target] : fields)
            if (name.toString().compare(label, Qt::CaseInsensitive) == 0)
                *target = alias.toString();
    }
    return t;
}

QString FindStore::criteria(const std::vector<FindTerm>& terms, Path path) {
    QString sql;
    for (const FindTerm& t : terms) {
        if (t.kind == FindTerm::Kind::Reference) {
            // A reference names one card: the words before it no longer matter.
            sql = QStringLiteral(" and qryFindit.Zel_Ref = ") + QString::number(t.ref);
            continue;
        }
        if (!sql.isEmpty() && t.orJoined)
            sql += t.orThisDate
                       ? QStringLiteral(" or qryFindit.Zel_Start = ") + dateLiteral(t.orDate)
                       : QStringLiteral(" or qryFindit.Zel_Ref >0");
        sql += QStringLiteral(" and ") + textClause(t.word, path);
    }
    return sql;
}

QString FindStore::statement(const FindQuery& q, const FindTitles& t, Path path) {
    const QString c = criteria(q.terms, path);
    if (q.scope == FindScope::ThisDate)
        return QStringLiteral("SELECT qryFindit.Owning_Panel as ") + title(t.panel) +
               QStringLiteral(", qryFindit.Zel3 as ") + title(t.field1) +
               QStringLiteral(", qryFindit.Zel4 as ") + title(t.field2) +
               QStringLiteral(", qryFindit.Zel5 as ") + title(t.field3) +
               QStringLiteral(", qryFindit.Zel_Ref as Ref, qryFindit.Colour, qryFindit.Removed "
                              "from qryFindit where qryFindit.Zel_Start = ") +
               dateLiteral(q.date) + c +
               QStringLiteral(" ORDER BY qryFindit.Zel_Start, qryFindit.Zel_Ref");
    return QStringLiteral("SELECT qryFindit.Owning_Panel as ") + title(t.panel) +
           QStringLiteral(", format(qryFindit.Zel_Start, 'Short date') as ") + title(t.dated) +
           QStringLiteral(", qryFindit.Zel3 as ") + title(t.field1) +
           QStringLiteral(", qryFindit.Zel4 as ") + title(t.field2) +
           QStringLiteral(", qryFindit.Zel_Ref as Ref, qryFindit.Colour, qryFindit.Removed "
                          "from qryFindit where qryFindit.zel_Ref > 0") +
           c + QStringLiteral(" ORDER BY qryfindit.Zel_Start, qryFindit.Zel_Ref");
}

std::vector<FoundCard> FindStore::search(const FindQuery& query, const FindTitles& titles,
                                         bool excludeRemoved, Path path) {
    // A server's index is over the text itself: the plain Like is what it answers.
    if (path == Path::Index && (db_.wordIndexing() != WordIndexing::Table || !HasFindIndex(db_)))
        path = Path::Scan;
    ForwardCursor rows(db_, statement(query, titles, path));
    std::vector<FoundCard> found;
    while (rows.next()) {
        FoundCard card;
        card.removed = rows.toBool(6);
        if (excludeRemoved && card.removed) continue;
        for (int c = 0; c < 4; ++c)
            card.shown << rows.toString(c);
        card.ref = rows.toInt(4);
        card.colour = long(rows.toLongLong(5));
        found.push_back(std::move(card));
    }
    return found;
}

} // namespace zel
