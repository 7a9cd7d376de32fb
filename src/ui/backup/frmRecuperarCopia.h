#pragma once

#include "CopyChoiceWindow.h"
#include "backup/RestoreOperation.h"

namespace vora {

// "Recuperar Cópia de Segurança": the backup copies found under the chosen folder, any number of
// the sound ones restored into the store, in the order they were selected; a refused copy is
// listed greyed, with the reason, and cannot be chosen.
class frmRecuperarCopia : public CopyChoiceWindow {
    Q_OBJECT

public:
    static const QString kCaption;
    static const QString kRefusalCaption; // the column of the reasons

    explicit frmRecuperarCopia(Session& session, DialogRunner run = execDialog, QWidget* parent = nullptr);

    // The copies listed, sound and refused, in the order they were found.
    const QList<ListedCopy>& copies() const { return copies_; }

protected:
    void refresh() override;
    bool copySelected(CopyProgress& progress, const QList<ListedDeclaration>& selected) override;

private:
    QList<ListedCopy> copies_;
};

} // namespace vora
