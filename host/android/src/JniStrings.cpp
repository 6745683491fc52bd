/*
 * Copies a Java string out of the JVM, turns it into standard UTF-8 through ModifiedUtf8, and only
 * then releases the borrowed characters.
 */
#include "JniStrings.h"

#include "ModifiedUtf8.h"

namespace zolhost {

bool utf8FromJava(JNIEnv* env, jstring text, std::string& out) {
    out.clear();
    if (!text) return true;
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear();  // out of memory
        return false;
    }
    out = ModifiedUtf8::toUtf8(chars);
    env->ReleaseStringUTFChars(text, chars);
    return true;
}

}  // namespace zolhost
