/*
 * Keeps one table of figure view names and factories. MakeFigurePane creates a new pane of the
 * named kind and FigureViewNames lists the names; both read the same table, so the names listed
 * and the names accepted agree.
 */
#include "print/FigureViews.h"

#include <functional>
#include <utility>

#include "AlignmentPane.h"
#include "SchematicPane.h"

namespace {

struct CFigureView {
    const char* name;
    std::function<std::unique_ptr<CPaneView>()> make;
};

const std::vector<CFigureView>& FigureViews() {
    static const std::vector<CFigureView> views = {
        {"alignment", [] { return std::make_unique<CBlockAlnView>(); }},
        {"schematic", [] { return std::make_unique<CBlockSchemView>(); }},
    };
    return views;
}

}  // namespace

// Names must match exactly; an unknown name gives null.
std::unique_ptr<CPaneView> MakeFigurePane(const QString& name) {
    for (const CFigureView& view : FigureViews()) {
        if (name == QLatin1String(view.name)) {
            return view.make();
        }
    }
    return nullptr;
}

QStringList FigureViewNames() {
    QStringList names;
    for (const CFigureView& view : FigureViews()) {
        names << QString::fromLatin1(view.name);
    }
    return names;
}
