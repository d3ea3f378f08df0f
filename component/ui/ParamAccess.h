// Short ways for the forms to reach the command's parameters, each call on its own under continue-on-error.
#pragma once

#include "component/command/OnError.h"
#include "component/command/Start.h"
#include "component/host/Host.h"
#include "component/model/ClHelko.h"
#include "component/railing/ClRailingConnection.h"

#include <string>
#include <utility>

namespace helko::ui {

inline ClHelko& Hk() { return host::Use(State().objHelko); }
inline ClRailingConnection& RConn() { return host::Use(State().objRailingConn); }

// A parameter is named by its member, so a missing staircase object fails inside the guarded call.
using HkParam = std::shared_ptr<host::ParamCtrl> ClHelko::*;
using RcParam = std::shared_ptr<host::ParamCtrl> ClRailingConnection::*;
inline host::ParamCtrl& P(HkParam m) { return host::Use(Hk().*m); }
inline host::ParamCtrl& P(RcParam m) { return host::Use(RConn().*m); }

// The value of an expression, or fallback when it fails.
template <class F, class T = decltype(std::declval<F>()())>
T Get(F&& expression, T fallback = T{}) {
    Try([&] { fallback = std::forward<F>(expression)(); });
    return fallback;
}

// "Read": the control's text becomes the value. "Show": the value goes into the control.
template <class M> void ReadParam(M m) { Try([&] { P(m).Sync(true); }); }
template <class M> void ShowParam(M m) { Try([&] { P(m).Sync(false); }); }
// "Set": rounded to decimals, then shown.
template <class M> void SetParam(M m, double value, std::int16_t decimals) {
    Try([&] { P(m).SetNumber(value, decimals); });
    ShowParam(m);
}
template <class M> double Num(M m) { return Get([&] { return P(m).Number(); }); }
template <class M> std::string Text(M m) { return Get([&] { return P(m).Value().ToText(); }); }
// A switch that cannot be read counts as on, like any condition that cannot be evaluated.
template <class M> bool On(M m) { return TryCondition([&] { return P(m).Value().ToBool(); }); }
template <class M> bool Valid(M m) { return TryCondition([&] { return P(m).IsValid(true); }); }

} // namespace helko::ui
