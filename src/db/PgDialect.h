#pragma once

#include "JetLexer.h"
#include "JetSql.h"

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace zel {

// The server's side of the translation: how the program's SQL and types are written for a
// PostgreSQL database.

// The engine's own statements are written with ?N parameters; the server numbers them $N.
// Text between quotes is left alone; a bare ? takes the next number.
std::string ServerParameters(const std::string& sql);
QString ServerParameters(const QString& sql);

// A row's key on the server, a whole number made from its physical place, and the condition
// that finds the row whose key is parameter `parameter` (written $N).
QString ServerRowKey(const QString& qualifier = QString());
QString ServerRowKeyMatch(int parameter);

// The program's type text ("TEXT(50)", "MEMO", "SHORT", "BYTE", "LONG", "BIT", "DATETIME",
// "DOUBLE") of a server column whose type is the domain `domain`; empty for any other type.
QString ServerTypeText(const QString& domain);

// A server column definition for the program's type text, with the domains it uses added to
// `before` (statements that make each one if it is missing) and, for a counter, the trigger
// that keeps its numbers ahead of one inserted by hand added to `after`.
QString ServerColumnDefinition(const QString& table, const QString& column, const QString& jetType,
                               bool primaryKey, std::vector<std::string>& before,
                               std::vector<std::string>& after);

// The statement that makes the text domain of size `size` unless it exists.
std::string ServerTextDomain(int size);

// A name as the server is given it: in its stored spelling when `spelling` knows it, else as
// written; always quoted.
QString ServerName(const QString& name, const NameSpelling& spelling);

// Rewrites significant tokens for the server: names quoted and spelled, Like, IS, COLLATE,
// the file engine's functions, INSERT OR IGNORE and the place of Nulls in an order.
void ToServerTokens(std::vector<JetToken>& tokens, const NameSpelling& spelling,
                    const QString& text);

} // namespace zel
