#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace zel {

// A filter on the rows of an open set: comparisons of a field with a constant joined by
// AND, OR and NOT, with brackets, "Is [Not] Null" and "Like" ("Removed = False",
// "Owning_panel = 3", "Zel_Start = #03/14/07#"). Texts compare without regard to case.
class RecordFilter {
public:
    using FieldLookup = std::function<int(const QString&)>; // name -> field index, -1 if none
    using ValueAt = std::function<QVariant(int)>;

    RecordFilter(const QString& text, const FieldLookup& lookup); // throws DbError
    ~RecordFilter();
    bool matches(const ValueAt& value) const;

    struct Node;

private:
    std::unique_ptr<Node> root_;
};

} // namespace zel
