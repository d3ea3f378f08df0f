// ClHelko_Access: the Create, Modify and Update flows against the model, and the stair geometry derivation.
#pragma once

#include "component/host/Host.h"

#include <memory>

namespace helko {

class ClHelko_Access : public host::Dispatch {
public:
    ClHelko_Access();
    ~ClHelko_Access() override;
    std::string ProgId() const override { return "StrHelko4.ClHelko_Access"; }

    std::shared_ptr<host::ObjectUtils> utils;  // public property (get and put)

    void Create();
    void Modify();
    void Update();
    double SumDist();
    void LoadListToControll(const host::Variant& vList);
    double GetHLR();
    void PreGenerate();

    // Used by the Modify flow for records of version 2 or lower.
    void UpgradeRailDists();

private:
    friend struct AccessPeer;  // tests reach the private flow steps through it

    host::OptPoint PickPoint(std::int16_t index);
    bool CheckPoints(const host::OptPoint& lower, const host::OptPoint& upper);
    std::int32_t GetSelectedStaircase();
    void InitLocalCS();
    void LocalCSFromTube();
    void RewriteRailDists();
    void ShiftFirstRailDist();

    std::shared_ptr<host::SelectionSet> selection_;
};

} // namespace helko
