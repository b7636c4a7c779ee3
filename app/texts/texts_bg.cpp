// Bulgarian texts of the donation wizard: one per English key, in the order of kelspendetexte::keys.
// Each English key is repeated above its translation for the translator's sake.
#include "app/SpendeTexts.h"

namespace kelspendetexte {

const char* const texts_bg[kKeyCount] = {
    // 1. Press 'Send by e-mail'. Your mail program opens with the text filled in.
    "1. Натиснете „Изпращане по имейл“. Пощенската ви програма се отваря с вече попълнения текст.",
    // 2. Read the text. Press send in your mail program, or close the mail to cancel.
    "2. Прочетете текста. Изпратете го от пощенската програма или затворете писмото, за да откажете.",
    // Back
    "Назад",
    // Buttons
    "Бутони",
    // CC {0}
    "CC {0}",
    // Capture
    "Разпознаване",
    // Connect your controller. It is detected as soon as it is plugged in.
    "Свържете контролера си. Той се разпознава веднага щом бъде включен.",
    // Content: device name, the firmware and mode you type, the operating system name, the program version,
    // the date and the MIDI numbers of the controls you move. No audio, no files, no account.
    "Съдържание: име на устройството, въведените от вас фърмуер и режим, името на операционната система, "
    "версията на програмата, датата и MIDI номерата на контролите, които движите. Без звук, без файлове, без "
    "акаунт.",
    // Copied to the clipboard.
    "Копирано в клипборда.",
    // Copy text
    "Копиране на текста",
    // Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.
    "Не може да се отвори пощенска програма. Натиснете „Запис на файл“ и прикачете файла към писмо до {0}.",
    // Device
    "Устройство",
    // Device name (as it should be listed)
    "Име на устройството (както трябва да бъде изписано)",
    // Do this step again
    "Повтаряне на стъпката",
    // Faders
    "Фейдъри",
    // Finish
    "Край",
    // Firmware version (optional)
    "Версия на фърмуера (по избор)",
    // Found: {0} of {1}
    "Открити: {0} от {1}",
    // Hit each pad once, one after another, always in the same order, for example from the lower left.
    "Ударете всеки пад веднъж, един след друг, винаги в един и същи ред, например започвайки отдолу вляво.",
    // How many does the device have?
    "Колко такива има устройството?",
    // I agree that my data is used as described.
    "Съгласявам се данните ми да бъдат използвани, както е описано.",
    // Kelvara Controller Donation
    "Kelvara Controller Donation",
    // Knobs
    "Потенциометри",
    // Last message: {0}
    "Последно съобщение: {0}",
    // MIDI device
    "MIDI устройство",
    // Mode or preset on the device (optional)
    "Режим или пресет на устройството (по избор)",
    // Move each fader briefly up and down, one after another. It is counted as soon as its first value
    // arrives.
    "Движете всеки фейдър за кратко нагоре и надолу, един след друг. Отчита се веднага щом пристигне първата "
    "му стойност.",
    // Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if
    // there is none.
    "Движете колелото за pitch bend и колелото за модулация. Натиснете педал, ако има свързан. Пропуснете "
    "тази стъпка, ако няма.",
    // Next step
    "Следваща стъпка",
    // No mail program? Press 'Save file' and attach the file to a mail to {0}.
    "Нямате пощенска програма? Натиснете „Запис на файл“ и прикачете файла към писмо до {0}.",
    // No reaction? The control is probably at its end stop - turn it the other way.
    "Няма реакция? Регулаторът вероятно е в крайно положение – преместете го в обратна посока.",
    // Note {0}
    "Нота {0}",
    // Nothing is sent by this program. Your mail program only opens when you press the button.
    "Тази програма не изпраща нищо. Пощенската ви програма се отваря само когато натиснете бутона.",
    // Nothing received yet. Move a control on the device.
    "Още нищо не е получено. Раздвижете някой от контролите на устройството.",
    // Other device? Choose it here.
    "Друго устройство? Изберете го тук.",
    // Pads
    "Падове",
    // Pitch bend
    "Pitch bend",
    // Press each button once: transport, scene and program buttons. Skip this step if the device has none.
    "Натиснете всеки бутон веднъж: бутоните за транспорт, сцени и програми. Пропуснете тази стъпка, ако "
    "устройството няма такива.",
    // Pressure
    "Aftertouch",
    // Privacy
    "Поверителност",
    // Program {0}
    "Програма {0}",
    // Purpose: your mapping helps us add this controller to the device profiles of the KV plug-ins. A profile
    // may be published without your name.
    "Цел: вашият мапинг ни помага да добавим този контролер към профилите на устройства в плъгините KV. "
    "Профилът може да бъде публикуван без вашето име.",
    // Readable
    "За четене",
    // Refresh list
    "Опресняване на списъка",
    // Save file
    "Запис на файл",
    // Saved: {0}
    "Записано: {0}",
    // Send
    "Изпращане",
    // Send by e-mail
    "Изпращане по имейл",
    // Skip this step
    "Пропускане на стъпката",
    // Start
    "Старт",
    // Step {0} of {1}: {2}
    "Стъпка {0} от {1}: {2}",
    // The device could not be opened. Is another program using it?
    "Устройството не може да се отвори. Използва ли го друга програма?",
    // The device is in factory state: no own mapping or preset is loaded.
    "Устройството е с фабрични настройки: не е зареден собствен мапинг или пресет.",
    // The file could not be saved.
    "Файлът не можа да бъде записан.",
    // The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.
    "Текстът е твърде дълъг за имейл връзка. Записан е {0}. Прикачете този файл към писмото, което се "
    "отваря.",
    // Turn each knob briefly back and forth, one after another. It is counted as soon as its first value
    // arrives.
    "Завъртете всеки потенциометър за кратко напред-назад, един след друг. Отчита се веднага щом пристигне "
    "първата му стойност.",
    // Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text.
    // You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to
    // answer it.
    "Доброволно: тази програма не изпраща нищо. „Изпращане по имейл“ само отваря собствената ви пощенска "
    "програма с текста. Вие го прочитате и решавате дали да го изпратите. Имейл адресът ви достига до нас "
    "само с това писмо и се използва само за отговор на него.",
    // Wheels and pedals
    "Колела и педали",
    // Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.
    "Писмото беше предадено на пощенската ви програма. Прочетете текста и го изпратете или затворете "
    "писмото, за да откажете.",
    // channel {0}
    "канал {0}",
    // endless
    "безкраен",
    // {0} controls found
    "Открити контроли: {0}",
};

} // namespace kelspendetexte
