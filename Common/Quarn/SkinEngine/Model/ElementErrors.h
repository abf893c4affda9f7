#pragma once

// What the log says when an element cannot make its object, in the pre-pass or in the parse pass.
namespace Quarn::SkinEngine {

inline constexpr const char* kParamWithoutId = "Cannot create parameter, id field is empty.";
inline constexpr const char* kFormulaParamWithoutId = "Cannot create param, id field is empty.";
inline constexpr const char* kAnimatorWithoutId = "Cannot create parameter animator, id field is empty.";
inline constexpr const char* kStringWithoutId = "Cannot create string, id field is empty.";
inline constexpr const char* kActionWithoutId = "Cannot create action, id field is empty.";
inline constexpr const char* kCurveWithoutId = "Cannot create curve, id field is empty.";
inline constexpr const char* kSurfaceWithoutId = "Cannot create surface, id field is empty.";

inline constexpr const char* kInvalidParamFormula = "Cannot create param, invalid formula.";
inline constexpr const char* kInvalidCurveFormula = "Cannot create curve, invalid formula.";
inline constexpr const char* kInvalidSurfaceFormula = "Cannot create surface, invalid formula.";

}  // namespace Quarn::SkinEngine
