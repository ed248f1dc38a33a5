// The one compilation unit of a target that only compiles a shared
// precompiled header (karbo_pch in Karbolinex.cmake).
namespace karbo_pch {
int owner = 0;
}
