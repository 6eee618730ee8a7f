#include "web/bindings/CardValues.h"

#include "output/UserMessage.h"
#include "text/UserText.h"

#include <optional>
#include <utility>

#include <emscripten/bind.h>

namespace tavolet::web {

using emscripten::val;

val BytesValue(const std::vector<std::uint8_t>& bytes) {
    return val::global("Uint8Array").new_(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<val>("slice");
}

val StringsValue(const std::vector<std::string>& strings) {
    val list = val::array();
    for (const std::string& each : strings) list.call<void>("push", each);
    return list;
}

std::vector<std::uint8_t> BytesOf(const val& array) {
    if (!array.instanceof (val::global("Uint8Array"))) return {};
    return emscripten::convertJSArrayToNumberVector<std::uint8_t>(array);
}

val CardPlanValue(const CardPlan& plan) {
    val out = val::object();
    val keep = val::array();
    for (const std::vector<std::string>& group : plan.keep) keep.call<void>("push", StringsValue(group));
    out.set("keep", keep);
    val files = val::array();
    for (const CardPlanFile& file : plan.files) {
        val item = val::object();
        item.set("path", file.path);
        item.set("bytes", BytesValue(file.bytes));
        item.set("writeFailure", Translated(file.writeFailure));
        files.call<void>("push", item);
    }
    out.set("files", files);
    val steps = val::array();
    for (const CardStep& step : plan.steps) {
        val item = val::object();
        item.set("action", std::string(CardActionName(step.action)));
        item.set("path", step.path);
        item.set("temporary", step.temporary);
        item.set("file", static_cast<int>(step.file));
        item.set("replaceAnyway", step.replaceAnyway);
        item.set("refusal", step.refusal.empty() ? std::string() : Translated(step.refusal.c_str()));
        steps.call<void>("push", item);
    }
    out.set("steps", steps);
    out.set("removableOnRequest", StringsValue(plan.removableOnRequest));
    const std::optional<std::string> refusal = plan.Refusal();
    out.set("refusal", refusal ? Translated(refusal->c_str()) : std::string());
    val texts = val::object();
    for (const auto& [name, text] : {std::pair{"written", kTextWritten},
                                     {"createFailed", kTextCreateFailed},
                                     {"verifyFailed", kTextVerifyFailed},
                                     {"verifyUnreadable", kTextVerifyUnreadable},
                                     {"oldPackageLeft", kTextOldPackageLeft},
                                     {"oldPackageRemoved", kTextOldPackageRemoved},
                                     {"oldPackageNotRemoved", kTextOldPackageNotRemoved}})
        texts.set(name, Translated(text));
    out.set("texts", texts);
    return out;
}

}  // namespace tavolet::web
