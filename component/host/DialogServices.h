// Dialog services of the common library: templates, translation, form services and the bolt selector.
#pragma once

#include "Geometry.h"
#include "Variant.h"

#include <memory>
#include <string>
#include <vector>

namespace host {

class ParamList;
class EventGate;
class ModelServer;
class BoltSelector;

class TemplateManager {
public:
    virtual ~TemplateManager() = default;
    // owner is handed back (possibly replaced) so the caller keeps the object the manager works on.
    virtual void Init(const std::string& project, const std::shared_ptr<ParamList>& params,
                      const std::vector<std::shared_ptr<BoltSelector>>& extraObjects, QComboBox* templates,
                      QWidget* manageButton, QWidget* saveButton, std::shared_ptr<void>& owner) = 0;
    virtual void Gate(const std::shared_ptr<EventGate>& gate) = 0;
    virtual void Form(QWidget* form) = 0;
};

class Translator {
public:
    virtual ~Translator() = default;
    // Translates the captions of the form in place, except controls tagged "NO LANG"; answers the new tag text.
    virtual std::string TranslateForm(const std::string& project, QWidget* form, const std::string& formName,
                                      const std::string& tag, const std::string& libraryPrefix) = 0;
};

class FormServices {
public:
    virtual ~FormServices() = default;
    virtual void ShowModeless(QWidget* form) = 0;
    // Hides the form and shows the prompt until the user presses Escape, then shows the form again.
    virtual void HideForPicking(QWidget* form, const std::string& prompt, bool advancedMacro) = 0;
    virtual OptPoint GetPoint(const std::string& prompt) = 0;  // empty when the user cancels
    virtual void FillFamilyCombos(const std::vector<QComboBox*>& lists, const std::string& category) = 0;
    virtual void GetThicknessList(Variant& thicknesses, const Variant& measurement, bool standard) = 0;
    // Database files of the category (list of texts); descriptions receives their descriptions.
    virtual Variant GetUserObjectDatabases(const std::string& category, Variant& descriptions) = 0;
};

class BoltSelector {
public:
    virtual ~BoltSelector() = default;
    virtual void Init(QComboBox* diameters, QComboBox* grades, const std::string& boltParams,
                      const std::shared_ptr<ModelServer>& modelServer, ElementId macroObject, std::int32_t code,
                      std::int32_t kind) = 0;
    virtual double Diameter() = 0;
    virtual void Diameter(double diameter) = 0;
    virtual std::string Grade() = 0;
    virtual void Grade(const std::string& grade) = 0;
    virtual bool Ready() = 0;
    virtual void ShowSettings() = 0;
    virtual double HoleDiameter(double boltDiameter, const Variant& measurement) = 0;
};

} // namespace host
