// Greek texts of the donation wizard: one per English key, in the order of kelspendetexte::keys.
// Each English key is repeated above its translation for the translator's sake.
#include "app/SpendeTexts.h"

namespace kelspendetexte {

const char* const texts_el[kKeyCount] = {
    // 1. Press 'Send by e-mail'. Your mail program opens with the text filled in.
    "1. Πατήστε «Αποστολή με e-mail». Το πρόγραμμα αλληλογραφίας σας ανοίγει με το κείμενο έτοιμο.",
    // 2. Read the text. Press send in your mail program, or close the mail to cancel.
    "2. Διαβάστε το κείμενο. Πατήστε αποστολή στο πρόγραμμα αλληλογραφίας ή κλείστε το μήνυμα για ακύρωση.",
    // Back
    "Πίσω",
    // Buttons
    "Κουμπιά",
    // CC {0}
    "CC {0}",
    // Capture
    "Καταγραφή",
    // Connect your controller. It is detected as soon as it is plugged in.
    "Συνδέστε τον ελεγκτή σας. Αναγνωρίζεται μόλις συνδεθεί.",
    // Content: device name, the firmware and mode you type, the operating system name, the program version,
    // the date and the MIDI numbers of the controls you move. No audio, no files, no account.
    "Περιεχόμενο: όνομα συσκευής, το firmware και η λειτουργία που πληκτρολογείτε, το όνομα του λειτουργικού "
    "συστήματος, η έκδοση του προγράμματος, η ημερομηνία και οι αριθμοί MIDI των χειριστηρίων που "
    "μετακινείτε. Χωρίς ήχο, χωρίς αρχεία, χωρίς λογαριασμό.",
    // Copied to the clipboard.
    "Αντιγράφηκε στο πρόχειρο.",
    // Copy text
    "Αντιγραφή κειμένου",
    // Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.
    "Δεν ήταν δυνατό να ανοίξει πρόγραμμα αλληλογραφίας. Πατήστε «Αποθήκευση αρχείου» και επισυνάψτε το "
    "αρχείο σε ένα e-mail προς {0}.",
    // Device
    "Συσκευή",
    // Device name (as it should be listed)
    "Όνομα συσκευής (όπως πρέπει να εμφανίζεται)",
    // Do this step again
    "Επανάληψη βήματος",
    // Faders
    "Fader",
    // Finish
    "Ολοκλήρωση",
    // Firmware version (optional)
    "Έκδοση firmware (προαιρετικά)",
    // Found: {0} of {1}
    "Βρέθηκαν: {0} από {1}",
    // Hit each pad once, one after another, always in the same order, for example from the lower left.
    "Χτυπήστε κάθε pad μία φορά, το ένα μετά το άλλο, πάντα με την ίδια σειρά, για παράδειγμα ξεκινώντας "
    "κάτω αριστερά.",
    // How many does the device have?
    "Πόσα έχει η συσκευή;",
    // I agree that my data is used as described.
    "Συμφωνώ να χρησιμοποιηθούν τα δεδομένα μου όπως περιγράφεται.",
    // Kelvara Controller Donation
    "Kelvara Controller Donation",
    // Knobs
    "Ποτενσιόμετρα",
    // Last message: {0}
    "Τελευταίο μήνυμα: {0}",
    // MIDI device
    "Συσκευή MIDI",
    // Mode or preset on the device (optional)
    "Λειτουργία ή preset της συσκευής (προαιρετικά)",
    // Move each fader briefly up and down, one after another. It is counted as soon as its first value
    // arrives.
    "Μετακινήστε λίγο κάθε fader πάνω και κάτω, το ένα μετά το άλλο. Μετράει μόλις φτάσει η πρώτη του "
    "τιμή.",
    // Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if
    // there is none.
    "Κινήστε τον τροχό pitch bend και τον τροχό διαμόρφωσης. Πατήστε ένα πεντάλ, αν υπάρχει συνδεδεμένο. "
    "Παραλείψτε αυτό το βήμα, αν δεν υπάρχει κανένα.",
    // Next step
    "Επόμενο βήμα",
    // No mail program? Press 'Save file' and attach the file to a mail to {0}.
    "Δεν έχετε πρόγραμμα αλληλογραφίας; Πατήστε «Αποθήκευση αρχείου» και επισυνάψτε το αρχείο σε ένα e-mail "
    "προς {0}.",
    // No reaction? The control is probably at its end stop - turn it the other way.
    "Καμία αντίδραση; Το χειριστήριο είναι μάλλον στο τέρμα – μετακινήστε το προς την άλλη κατεύθυνση.",
    // Note {0}
    "Νότα {0}",
    // Nothing is sent by this program. Your mail program only opens when you press the button.
    "Αυτό το πρόγραμμα δεν στέλνει τίποτα. Το πρόγραμμα αλληλογραφίας σας ανοίγει μόνο όταν πατήσετε το "
    "κουμπί.",
    // Nothing received yet. Move a control on the device.
    "Δεν ελήφθη τίποτα ακόμη. Κινήστε ένα χειριστήριο της συσκευής.",
    // Other device? Choose it here.
    "Άλλη συσκευή; Επιλέξτε την εδώ.",
    // Pads
    "Pad",
    // Pitch bend
    "Pitch bend",
    // Press each button once: transport, scene and program buttons. Skip this step if the device has none.
    "Πατήστε κάθε κουμπί μία φορά: κουμπιά transport, σκηνών και προγραμμάτων. Παραλείψτε αυτό το βήμα, αν η "
    "συσκευή δεν έχει.",
    // Pressure
    "Aftertouch",
    // Privacy
    "Απόρρητο",
    // Program {0}
    "Πρόγραμμα {0}",
    // Purpose: your mapping helps us add this controller to the device profiles of the KV plug-ins. A profile
    // may be published without your name.
    "Σκοπός: η αντιστοίχισή σας μάς βοηθά να προσθέσουμε αυτόν τον ελεγκτή στα προφίλ συσκευών των plug-in "
    "KV. Ένα προφίλ μπορεί να δημοσιευτεί χωρίς το όνομά σας.",
    // Readable
    "Ευανάγνωστο",
    // Refresh list
    "Ανανέωση λίστας",
    // Save file
    "Αποθήκευση αρχείου",
    // Saved: {0}
    "Αποθηκεύτηκε: {0}",
    // Send
    "Αποστολή",
    // Send by e-mail
    "Αποστολή με e-mail",
    // Skip this step
    "Παράλειψη βήματος",
    // Start
    "Έναρξη",
    // Step {0} of {1}: {2}
    "Βήμα {0} από {1}: {2}",
    // The device could not be opened. Is another program using it?
    "Δεν ήταν δυνατό να ανοίξει η συσκευή. Τη χρησιμοποιεί άλλο πρόγραμμα;",
    // The device is in factory state: no own mapping or preset is loaded.
    "Η συσκευή είναι στις εργοστασιακές ρυθμίσεις: δεν έχει φορτωθεί δική σας αντιστοίχιση ή preset.",
    // The file could not be saved.
    "Δεν ήταν δυνατή η αποθήκευση του αρχείου.",
    // The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.
    "Το κείμενο είναι πολύ μεγάλο για σύνδεσμο e-mail. Αποθηκεύτηκε το {0}. Επισυνάψτε αυτό το αρχείο στο "
    "e-mail που ανοίγει.",
    // Turn each knob briefly back and forth, one after another. It is counted as soon as its first value
    // arrives.
    "Γυρίστε λίγο κάθε ποτενσιόμετρο μπρος-πίσω, το ένα μετά το άλλο. Μετράει μόλις φτάσει η πρώτη του "
    "τιμή.",
    // Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text.
    // You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to
    // answer it.
    "Προαιρετικό: αυτό το πρόγραμμα δεν στέλνει τίποτα. Το «Αποστολή με e-mail» ανοίγει μόνο το δικό σας "
    "πρόγραμμα αλληλογραφίας με το κείμενο. Το διαβάζετε και το στέλνετε ή όχι. Η διεύθυνση e-mail σας "
    "φτάνει σε εμάς μόνο με αυτό το μήνυμα και χρησιμοποιείται μόνο για να σας απαντήσουμε.",
    // Wheels and pedals
    "Τροχοί και πεντάλ",
    // Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.
    "Το μήνυμα παραδόθηκε στο πρόγραμμα αλληλογραφίας σας. Διαβάστε το κείμενο και στείλτε το ή κλείστε το "
    "για ακύρωση.",
    // channel {0}
    "κανάλι {0}",
    // endless
    "ατέρμονο",
    // {0} controls found
    "Χειριστήρια που βρέθηκαν: {0}",
};

} // namespace kelspendetexte
