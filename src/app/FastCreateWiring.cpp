/*
 * Keeps the main window's two fast-create combo boxes in step. fillFields lists the project's
 * field aliases and chooses the first. fillValues lists that field's values, with their card refs
 * kept in a vector parallel to the rows. pick opens a card copied from the ref at the chosen row.
 * The chosen field stays in field_ and is reused when a saved card refreshes the values.
 */
#include "app/FastCreateWiring.h"

#include "app/OpenCard.h"
#include "card/FastCreate.h"
#include "core/ReportError.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "ui/frmMDIMain.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace zel {

FastCreateBar::FastCreateBar(AppContext& ctx, frmMDIMain& main, BoardWindowSource board)
    : QObject(&main), ctx_(ctx), main_(main), board_(std::move(board)) {
    main_.cboAutoComp()->view()->setMinimumWidth(200);
    connect(main_.cboAutoField(), &QComboBox::activated, this, [this](int index) {
        field_ = main_.cboAutoField()->itemData(index).toInt();
        fillValues();
    });
    connect(main_.cboAutoComp(), &QComboBox::activated, this, &FastCreateBar::pick);
    connect(&ctx_.controller, &BoardController::cardSavedNotice, this, [this] {
        // A field_ of 0 means no field has been chosen yet, so there is nothing to refresh.
        if (field_) fillValues();
    });
}

void FastCreateBar::fillFields() {
    QComboBox* chooser = main_.cboAutoField();
    chooser->clear();
    try {
        const std::vector<FastCreateField> fields =
            FastCreateFields(ProjectSettingsStore(EnsureConnectionOpen(ctx_)).fieldAliases());
        for (const FastCreateField& f : fields)
            chooser->addItem(f.text, f.field);
    } catch (const DbError& e) {
        ReportError(ctx_, e, QStringLiteral("Populate Create Fast"));
        // On a database error the combos are not shown by this call and field_ keeps its earlier
        // value.
        return;
    }
    chooser->show();
    main_.cboAutoComp()->show();
    if (chooser->count() == 0) return;
    chooser->setCurrentIndex(0);
    field_ = chooser->itemData(0).toInt();
    fillValues();
}

void FastCreateBar::fillValues() {
    QComboBox* list = main_.cboAutoComp();
    try {
        const std::vector<CardStore::LatestCard> values = FastCreateValues(ctx_, field_);
        // Cleared only after the query succeeds, so a failed query leaves the old rows and refs_
        // still matching each other.
        list->clear();
        refs_.clear();
        for (const CardStore::LatestCard& v : values) {
            list->addItem(v.value);
            refs_.push_back(v.ref);
        }
        // Nothing is picked until the user picks it.
        list->setCurrentIndex(-1);
    } catch (const DbError& e) {
        ReportError(ctx_, e, QStringLiteral("ZelCard pop cbo Auto Complete"));
    }
}

void FastCreateBar::pick(int index) {
    if (const std::optional<PromptCall> refusal = FastCreateRefusal(ctx_.session)) {
        ctx_.prompter.show(*refusal);
        return;
    }
    // An index with no entry in refs_, such as -1, opens nothing.
    if (index < 0 || size_t(index) >= refs_.size()) return;
    try {
        const int ref = refs_[size_t(index)];
        const long colour = long(
            CardStore(EnsureConnectionOpen(ctx_)).row(ref)->value(QStringLiteral("Colour")).toLongLong());
        // Set before OpenCard, which reads ctx.card and opens a copy of TemplateRef.
        ctx_.card.TemplateRef = ref;
        OpenCard(ctx_, &main_, board_, colour);
    } catch (const DbError& e) {
        ReportError(ctx_, e, QStringLiteral("Fast Card Combo Click"));
    }
}

} // namespace zel
