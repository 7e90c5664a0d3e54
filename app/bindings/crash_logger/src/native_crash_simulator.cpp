#include "crash_logger/native_crash_simulator.h"

namespace iw::crash_logger {

void NativeCrashSimulator::triggerCrashByType(int kind) {
    if (binding_) binding_->triggerCrashByType(kind);
    else iw::triggerCrashByType(kind);
}

std::vector<CrashType> NativeCrashSimulator::getSupportedCrashTypes() {
    return {
        {1, QStringLiteral("Segmentation Fault"), QStringLiteral("段错误 - 访问无效内存地址")},
        {2, QStringLiteral("Division by Zero"), QStringLiteral("除零错误 - 整数除以零")},
        {3, QStringLiteral("Illegal Instruction"), QStringLiteral("非法指令 - 执行未定义指令")},
        {4, QStringLiteral("Buffer Overflow"), QStringLiteral("缓冲区溢出 - 写入超出缓冲区边界")},
        {5, QStringLiteral("Stack Overflow"), QStringLiteral("栈溢出 - 递归调用导致栈空间耗尽")},
        {6, QStringLiteral("Null Pointer Dereference"), QStringLiteral("空指针解引用 - 解引用空指针")},
        {7, QStringLiteral("Use After Free"), QStringLiteral("使用已释放内存 - 访问已释放的内存")},
        {8, QStringLiteral("Double Free"), QStringLiteral("双重释放 - 释放同一内存两次")},
    };
}

}  // namespace iw::crash_logger
