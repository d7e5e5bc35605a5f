// Printing the till's documents: every posting prints through
// print_documents after its transaction has ended.
//
// Occasions (till/receipt.h): 0 the first document after a posting, 1 a
// reprint, 2 a further copy, 7 the delivery list, 8 only the receipt
// printer's init string, 9 the alignment page of pre-printed invoice forms,
// 10 an archive voucher. The form argument: 0 the layout by the payment
// methods, 1 the receipt, 2 the invoice (the *LOMAKKEET mapping of
// "tq14.cho" has the last word).
#pragma once
#include <cstdint>

#include "databases/tq1db.h"

// One occasion for the sale header at sale_address (0: the header already
// in sale_header_buffer), then the delivery list when a "KULJ" line was
// printed (by *KIRJOITTIMET TOIMITUS-LISTA: "AUTO" at once, "TILA" never,
// else after a question), then the receipt printer's init string again.
// 1 printed; 0 when the printer was declined, the output could not be
// opened or written, or the sale could not be read (the not-ready message
// was shown, except for archive vouchers).
int print_documents(short occasion, int32_t sale_address, short form);

// One occasion with its copies (each further copy marked "Kaksoiskuitti"
// and with the drawer byte again); a document to a file is shown in the
// viewer afterwards. Result as print_documents.
int tulosta_tosite(short occasion, int32_t sale_address, short form);

// Reads the sale into the working copy, sets the payment flags and gives
// the layout kind (1 receipt, 2 invoice) and the number of extra copies
// (the largest of the methods'). 0 when the sale could not be read.
short kirj_tosite(int32_t sale_address, short form, short* copies);

// The header kirj_tosite read last.
extern myy print_working_copy;
