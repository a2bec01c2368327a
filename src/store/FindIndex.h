#pragma once

#include <functional>

namespace zel {

class Connection;

// The full-text index Find answers its words from: each card's searchable text (the same
// text as qryFindit.Alltext) cut into every run of three characters, so that a Like test for
// any part of a word reads a few index pages instead of every card. In a file it is a table
// that triggers keep in step with tblZelCards; they are made last, so an index is whole
// exactly when they are there. On a server it is a trigram index over the text's expression,
// which the server keeps and reads for the same Like.

// True when the index is there and whole.
bool HasFindIndex(Connection& db);

// Makes an empty index with its triggers, for a new project with no cards. Throws DbError.
void CreateFindIndex(Connection& db);

// Makes the index for a project that has none (a file made before it, or a board generated
// without it), in one transaction and in steps: `progress` hears the cards done so far and
// the number of cards after each step. False, and nothing changed, when the file cannot be
// written or the server cannot make the index; the search then reads every card as before.
// Other failures throw DbError.
bool EnsureFindIndex(Connection& db, const std::function<void(int done, int total)>& progress = {});

// Drops the index and its triggers, for writers of many cards at once who make it afresh
// after. Throws DbError.
void DropFindIndex(Connection& db);

} // namespace zel
