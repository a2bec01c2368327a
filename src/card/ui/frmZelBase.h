#pragma once

#include "core/AppContext.h"
#include "card/CardFields.h"

#include <QWidget>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace zel {

class CardFace;

// The base window of a card, the stem of the T: the fields Zel13 .. Zel20 and the memo. The
// top window drives it; the memo's stamp and its exit are its own.
class frmZelBase : public QWidget {
    Q_OBJECT
public:
    frmZelBase(AppContext& ctx, QWidget* parent);

    QLineEdit* field(int zel) const { return fields_[size_t(zel - kLastTopField - 1)]; }
    QLabel* label(int zel) const { return labels_[size_t(zel - kLastTopField - 1)]; }
    QPlainTextEdit* memo() const { return txtMemo_; }
    QComboBox* combo() const { return cboBase_; }
    CardFace* face() const { return picZelBase_; }
    // Sizes the labels, boxes, memo and window from the font and the captions.
    void layOut();

    // What leaving the memo does for a full user; set by the top window.
    std::function<void()> onMemoLeft;
    std::function<bool(QFocusEvent*)> countsAsLeave;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stampMemo();

    AppContext& ctx_;
    CardFace* picZelBase_;
    std::array<QLabel*, kLastField - kLastTopField> labels_{};
    std::array<QLineEdit*, kLastField - kLastTopField> fields_{};
    QPlainTextEdit* txtMemo_;
    QComboBox* cboBase_;
};

} // namespace zel
