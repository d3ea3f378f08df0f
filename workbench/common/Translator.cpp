// Translation of dialog captions from the shipped catalogues; the language comes from $HELKO_LANG.
#include "component/host/Host.h"
#include "workbench/common/ServiceFactories.h"
#include "workbench/faults/FaultPlan.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTranslator>
#include <QVariant>
#include <QWidget>

#include <cstdlib>
#include <map>

namespace wb {

namespace {

constexpr const char* kNoLang = "NO LANG";

// "de", "de_DE" and "de_DE.UTF-8" all name German; English is the source and needs no catalogue.
QString LanguageFromEnvironment() {
    const char* env = std::getenv("HELKO_LANG");
    const QString lang = QString::fromLocal8Bit(env ? env : "").left(2).toLower();
    return lang == "en" ? QString() : lang;
}

// One catalogue per language for the whole program; nullptr when none is shipped for it.
const QTranslator* Catalogue(const QString& lang) {
    static std::map<QString, std::unique_ptr<QTranslator>> cache;
    if (lang.isEmpty()) return nullptr;
    auto it = cache.find(lang);
    if (it == cache.end()) {
        auto t = std::make_unique<QTranslator>();
        if (!t->load(":/i18n/helko_" + lang + ".qm")) t.reset();
        it = cache.emplace(lang, std::move(t)).first;
    }
    return it->second.get();
}

bool Untranslated(const QWidget* w) { return w->property("Tag").toString() == kNoLang; }

class WbTranslator : public host::Translator {
public:
    std::string TranslateForm(const std::string& /*project*/, QWidget* form, const std::string& formName,
                              const std::string& tag, const std::string& /*libraryPrefix*/) override {
        Fault("Translator.TranslateForm");
        if (!form) throw host::HostError(host::errObjectNotSet, "Object variable or With block variable not set");
        const QTranslator* catalogue = Catalogue(LanguageFromEnvironment());
        if (!catalogue) return tag;

        const QByteArray context = QByteArray::fromStdString(formName);
        auto tr = [&](const QString& source) {
            if (source.isEmpty()) return source;
            const QString t = catalogue->translate(context.constData(), source.toUtf8().constData());
            return t.isEmpty() ? source : t;
        };

        if (tag != kNoLang) form->setWindowTitle(tr(form->windowTitle()));
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (Untranslated(w)) continue;
            if (auto* label = qobject_cast<QLabel*>(w)) label->setText(tr(label->text()));
            else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(tr(button->text()));
            else if (auto* group = qobject_cast<QGroupBox*>(w)) group->setTitle(tr(group->title()));
            if (auto* tabs = qobject_cast<QTabWidget*>(w))
                for (int i = 0; i < tabs->count(); ++i)
                    if (!Untranslated(tabs->widget(i))) tabs->setTabText(i, tr(tabs->tabText(i)));
        }
        return tag;
    }
};

} // namespace

std::shared_ptr<host::Translator> MakeTranslator(std::shared_ptr<Session> /*session*/) {
    return std::make_shared<WbTranslator>();
}

} // namespace wb
