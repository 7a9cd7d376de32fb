#pragma once

#include "CopyChoiceWindow.h"
#include "backup/RestoreOperation.h"

namespace vora {

// "Recuperar Cópia de Segurança": the sound backup copies found under the chosen folder, any
// number of which are restored into the store, in the order they were selected.
class frmRecuperarCopia : public CopyChoiceWindow {
    Q_OBJECT

public:
    static const QString kCaption;

    explicit frmRecuperarCopia(Session& session, DialogRunner run = execDialog, QWidget* parent = nullptr);

    // The copies listed, in the order they were found.
    const QList<ListedCopy>& copies() const { return copies_; }

protected:
    void refresh() override;
    bool copySelected(CopyProgress& progress, const QList<ListedDeclaration>& selected) override;

private:
    QList<ListedCopy> copies_;
};

} // namespace vora
