#pragma once

#include "core/AppContext.h"
#include "card/CardFields.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <map>

class QComboBox;
class QFocusEvent;
class QLineEdit;

namespace zel {

// The text fields of one card window and the window's value drop-down: the length check when
// a field is left, the drop-down laid over a drop-down field when it gets the focus, its
// trimming of over-long values, and where the focus goes after an item is picked.
class CardFieldEntry : public QObject {
public:
    struct Config {
        QString lengthTitle;   // "ZelCard Top" or "ZelCard Base"
        QString validateTitle; // "Drop Down Validation" or "Drop Down Validate"
        QString fillContext;   // "ZelCard pop cbo Top" or "ZelCard pop cbo Base"
        bool cacheValues;      // the top window keeps the last column's values
        bool keepFocusOnTrim;  // the base window keeps the drop-down after trimming
        bool stopOnLeaveError; // the top window stops after an over-long drop-down is left
    };

    CardFieldEntry(AppContext& ctx, QComboBox* combo, Config config, QObject* parent);

    void addField(int field, QLineEdit* edit);
    void setDropDowns(const std::array<bool, kFieldCount>& flags) { dropDowns_ = flags; }
    void clearCache() { cachedField_ = 0; }
    // The field the drop-down is laid over; 0 when none.
    int comboField() const { return comboField_; }

    // Whether a focus loss is a move between the card's own controls (not a popup, another
    // program or a message box).
    std::function<bool(QFocusEvent*)> countsAsLeave;
    // Where the focus goes after an item of the drop-down over `field` is picked.
    std::function<void(int field)> focusAfterPick;
    // Called after the drop-down over `field` was left and put away.
    std::function<void(int field)> afterLeave;
    // Fields whose focus loss the window handles itself.
    std::function<bool(int field)> leavesItself;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int limit() const { return ctx_.view.FieldLength; }
    void enterDropDown(int field);
    void pick(int index);
    void leaveCombo(QFocusEvent* event);
    void leaveField(int field, QLineEdit* edit);
    void trim(const QString& title);

    AppContext& ctx_;
    QComboBox* combo_;
    Config config_;
    std::map<int, QLineEdit*> fields_;
    std::array<bool, kFieldCount> dropDowns_{};
    int cachedField_ = 0; // none
    int comboField_ = 0;
    bool suppress_ = false; // while the entry moves the focus itself
};

// Gives `w` the focus once the current focus change is over, bringing its window forward.
void FocusLater(QWidget* w);

} // namespace zel
