// Supplementary-service components in Facility elements: invokes with
// their arguments (advice of charge, diversion, CCBS, ...), results, errors
// and rejects, operation values local and global, embedded elements, and how
// the element fits into the message decoding.
#include "rose_fixture.h"

using namespace rosetest;

namespace {

// An invoke: invoke id, operation value (a local value or an object
// identifier component) and the argument.
Bytes Invoke(BYTE id, const Bytes& operation, const Bytes& argument = {}) {
    // Join adds nothing for an empty argument, so the component then ends after the operation
    // value: Invoke(5, Local(4)) gives A1 06 02 01 05 02 01 04. The id takes one octet here, so
    // InvokeIdRange builds its wider ids by hand.
    return Tlv(0xA1, Join({{0x02, 0x01, id}, operation, argument}));
}
Bytes Local(BYTE value) {
    return {0x02, 0x01, value};
}
// 0.4.0.<standard>.<module>.<leaf> with standard 359 (CCBS) by default.
Bytes Global(BYTE module, BYTE leaf, Bytes standard = {0x82, 0x67}) {
    // Global(1, 2) gives 06 06 04 00 82 67 01 02. The first octet 04 packs the two leading numbers
    // 0.4, and 82 67 is base 128 with a continuation bit: 2 * 128 + 103 = 359. module and leaf go
    // in as one octet, so they must stay below 128.
    return Tlv(0x06, Join({{0x04, 0x00}, standard, {module, leaf}}));
}
Bytes RecordedCurrency(const char* currency, BYTE amount, BYTE multiplier) {
    // BER integers are signed: 0x96 alone would read as -106, so amounts from 0x80 up get a
    // leading zero octet and 0x96 becomes 00 96, which is 150.
    const Bytes value = amount < 0x80 ? Bytes{amount} : Bytes{0x00, amount};
    return Join({Tlv(0x81, Text(currency)), Tlv(0xA2, Join({Tlv(0x81, value), {0x82, 0x01, multiplier}}))});
}

} // namespace

TEST(RoseComponents, AdviceOfChargeDuringTheCallInCurrency) {
    // Tag 0x82 carries the type of charging info (0, SubTotal) and 0x83 the billing id (1,
    // ReverseCharging); both follow the currency inside the sequence. The multiplier 2 passed to
    // RecordedCurrency is shown as OneTenth.
    const Bytes argument =
        Tlv(0x30, Join({Tlv(0xA1, RecordedCurrency("EUR", 0x96, 2)), {0x82, 0x01, 0x00, 0x83, 0x01, 0x01}}));
    const auto lines = ComponentLines(DecodeWith(FacilityFrame(Invoke(1, Local(33), argument)), kValueMask));
    // The whole list is compared untrimmed, so this case also fixes the indentation of nested
    // components and fails on an extra line, which a HasRun check would let pass before or after
    // the run.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "    Components CHOICE",
                         "    -> InvokeComp",
                         "      InvokeID: 1   (0x1)",
                         "      Operation-value CHOICE",
                         "      -> LocalValue: AOCDCurrency",
                         "      Argument ANY DEFINED BY Operation-value CHOICE",
                         "      -> AOCDCurrencyInfo CHOICE",
                         "      -> SpecificCurrency",
                         "        RecordedCurrency",
                         "          Currency: \"EUR\"",
                         "          Amount",
                         "            CurrencyAmount: 150 (0x96)",
                         "            Multiplier: OneTenth",
                         "        TypeOfChargingInfo: SubTotal",
                         "        AOCDBillingId: ReverseCharging",
                     }));

    // No charge information, and a currency longer than ten characters.
    EXPECT_TRUE(HasLine(Trimmed(FacilityFrame(Invoke(1, Local(33), {0x05, 0x00}))), "-> ChargeNotAvailable"));
    const Bytes tooLong =
        Tlv(0x30, Join({Tlv(0xA1, RecordedCurrency("EURO-DOLLAR", 1, 3)), {0x82, 0x01, 0x01}}));
    const auto longLines = Trimmed(FacilityFrame(Invoke(1, Local(33), tooLong)));
    EXPECT_TRUE(HasRun(longLines, {"Currency: \"EURO-DOLLAR\"",
                                   "String ist l\xE4nger als die maximale im Kontext festgelegte L\xE4nge!"}))
        << Joined(longLines);
}

TEST(RoseComponents, AdviceOfChargeInUnitsAndAtTheEnd) {
    // `run` lists trimmed lines that must follow one another without a gap. In the units list a
    // sequence of two integers is a number of units with its type, while 05 00 (NULL) in place of
    // the number gives NotAvailable. The integer 01 00 00 in the last case is 65536, so a count of
    // three octets is covered too.
    const struct {
        const char* name;
        BYTE operation;
        Bytes argument;
        std::vector<std::string> run;
    } cases[] = {
        {"AOC-D units",
         34,
         Tlv(0x30, Join({Tlv(0xA1, Join({Tlv(0x30, {0x02, 0x01, 0x0A, 0x02, 0x01, 0x02}),
                                         Tlv(0x30, {0x05, 0x00})})),
                         {0x82, 0x01, 0x01}})),
         {"-> SpecificChargingUnits", "RecordedUnitsList", "RecordedUnits",
          "RecordedNumberOfUnits: 10  (0xA)", "RecordedTypeOfUnits: 2   (0x2)", "RecordedUnits",
          "NotAvailable", "TypeOfChargingInfo: Total"}},
        {"AOC-E currency with a charge number",
         35,
         Tlv(0x30, Join({Tlv(0x30, Join({Tlv(0xA1, RecordedCurrency("EUR", 5, 3)), {0x82, 0x01, 0x07}})),
                         Tlv(0xA0, Tlv(0x80, Text("123")))})),
         {"-> AOCECurrencyInfo", "SpecificCurrency", "RecordedCurrency", "Currency: \"EUR\"", "Amount",
          "CurrencyAmount: 5   (0x5)", "Multiplier: One", "AOCEBillingId: CallTransfer",
          "ChargingAssociation CHOICE", "-> ChargeNumber", "UnknownPartyNumber: \"123\""}},
        {"AOC-E units free of charge",
         36,
         Tlv(0x30, {0x81, 0x00, 0x02, 0x01, 0x07}),
         {"-> AOCEChargingUnitInfo", "FreeOfCharge", "ChargingAssociation CHOICE",
          "-> ChargeIdentifier: 7   (0x7)"}},
        {"AOC-E units recorded",
         36,
         Tlv(0x30,
             Tlv(0x30, Join({Tlv(0xA1, Tlv(0x30, {0x02, 0x03, 0x01, 0x00, 0x00})), {0x82, 0x01, 0x03}}))),
         {"-> AOCEChargingUnitInfo", "SpecificChargingUnits", "RecordedUnitsList", "RecordedUnits",
          "RecordedNumberOfUnits: 65536 (0x10000)", "AOCEBillingId: CallForwardingUnconditional"}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        const auto lines = Trimmed(FacilityFrame(Invoke(7, Local(tc.operation), tc.argument)));
        EXPECT_TRUE(HasRun(lines, tc.run)) << Joined(lines);
        EXPECT_FALSE(HasLine(lines, "Following component not defined in context:"));
    }
}

TEST(RoseComponents, DiversionActivationAndInterrogation) {
    // Unconditional forwarding of speech to the national number 123 for the
    // served user 45.
    const Bytes activation =
        Tlv(0x30, Join({{0x0A, 0x01, 0x00, 0x0A, 0x01, 0x01},
                        Tlv(0x30, Tlv(0xA1, Join({{0x0A, 0x01, 0x02}, Tlv(0x12, Text("123"))}))),
                        Tlv(0x80, Text("45"))}));
    // In the argument 0A 01 00 is procedure 0 (Cfu) and the next 0A 01 01 is basic service 1
    // (Speech); both have the same tag, so their position tells them apart. Tag 0xA1 picks the
    // public party number with its type of number, and 0x80 the unknown party number used for the
    // served user.
    const auto activate = Trimmed(FacilityFrame(Invoke(3, Local(7), activation)));
    EXPECT_TRUE(
        HasRun(activate,
               {"-> LocalValue: ActivationDiversion", "Argument ANY DEFINED BY Operation-value",
                "Procedure: Cfu", "BasicService: Speech", "ForwardedToAddress", "PartyNumber CHOICE",
                "-> PublicPartyNumber", "PublicTypeOfNumber: NationalNumber", "PublicNumberDigits: \"123\"",
                "ServedUserNr CHOICE", "-> IndividualNumber CHOICE", "-> UnknownPartyNumber: \"45\""}))
        << Joined(activate);

    // Interrogation for all numbers, without the optional basic service.
    const auto interrogate =
        Trimmed(FacilityFrame(Invoke(4, Local(11), Tlv(0x30, {0x0A, 0x01, 0x01, 0x05, 0x00}))));
    // With the basic service left out, the NULL 05 00 follows the procedure directly and has to be
    // matched with the served user, where it means AllNumbers.
    EXPECT_TRUE(HasRun(interrogate,
                       {"-> LocalValue: InterrogationDiversion", "Argument ANY DEFINED BY Operation-value",
                        "Procedure: Cfb", "ServedUserNr CHOICE", "-> AllNumbers"}))
        << Joined(interrogate);
    EXPECT_FALSE(HasLine(interrogate, "Komponente fehlt: BasicService"));

    // Its result: one entry of the list.
    const Bytes entry =
        Tlv(0x30, Join({{0x05, 0x00, 0x0A, 0x01, 0x00, 0x0A, 0x01, 0x00}, Tlv(0x30, {0x80, 0x01, '9'})}));
    // A return result wraps the operation value and the result in one sequence after the invoke
    // id. The repeated operation value 11 is what selects the type IntResultList for the set 0x31
    // behind it.
    const Bytes result =
        Tlv(0xA2, Join({{0x02, 0x01, 0x04}, Tlv(0x30, Join({Local(11), Tlv(0x31, entry)}))}));
    const auto answered = Trimmed(FacilityFrame(result));
    EXPECT_TRUE(
        HasRun(answered, {"-> ReturnResultComp", "InvokeID: 4   (0x4)", "SEQUENCE", "Operation-value CHOICE",
                          "-> LocalValue: InterrogationDiversion", "Result ANY DEFINED BY Operation-value",
                          "IntResultList", "IntResult", "ServedUserNr CHOICE", "-> AllNumbers",
                          "BasicService: AllServices", "Procedure: Cfu", "ForwardedToAddress",
                          "PartyNumber CHOICE", "-> UnknownPartyNumber: \"9\""}))
        << Joined(answered);

    // A required member missing from the argument is reported.
    const auto missing =
        Trimmed(FacilityFrame(Invoke(5, Local(7), Tlv(0x30, {0x0A, 0x01, 0x00, 0x0A, 0x01, 0x01}))));
    // The argument stops after the basic service, so two required members are absent; both must be
    // reported, not just the first.
    EXPECT_TRUE(HasLine(missing, "Komponente fehlt: ForwardedToAddress")) << Joined(missing);
    EXPECT_TRUE(HasLine(missing, "Komponente fehlt: ServedUserNr"));
}

TEST(RoseComponents, ArgumentsOfTheOtherServices) {
    // These are sub-identifiers in base 128: 82 71 is 2 * 128 + 113 = 369, 81 44 is 196, 81 4F is
    // 207 and 81 52 is 210. They take the place of Global's default 359.
    const Bytes ect = {0x82, 0x71}, status = {0x81, 0x44}, scf = {0x81, 0x4F}, freephone = {0x81, 0x52};
    // Each case pairs an operation value with an argument of its type, so a wrong type lookup
    // shows as other member names. Context tags such as 0x81 point to a member directly, while
    // members with equal universal tags go by order: in the conference split the first integer is
    // ConferenceId 3 and the second PartyId 4.
    const struct {
        const char* name;
        Bytes operation;
        Bytes argument;
        std::vector<std::string> run;
    } cases[] = {
        {"closed user group",
         Local(2),
         Tlv(0x30, {0x81, 0x01, 0xFF, 0x82, 0x02, 0x01, 0x00}),
         {"OARequested: TRUE", "CUGIndex: 256 (0x100)"}},
        {"user-to-user service",
         Local(66),
         Tlv(0x30, {0x81, 0x01, 0x02, 0x82, 0x01, 0x00}),
         {"Service: Service2", "Preferred: FALSE"}},
        {"transfer information",
         Global(1, 5, ect),
         Tlv(0x30, {0x0A, 0x01, 0x01, 0xA0, 0x03, 0x80, 0x01, '7'}),
         {"ENUMERATED: Active", "RedirectionNumber CHOICE", "-> PresentationAllowedNumber",
          "UnknownPartyNumber: \"7\""}},
        {"conference split",
         Local(42),
         Tlv(0x30, {0x02, 0x01, 0x03, 0x02, 0x01, 0x04}),
         {"ConferenceId: 3   (0x3)", "PartyId: 4   (0x4)"}},
        {"status request",
         Global(9, 1, status),
         Tlv(0x30, {0x0A, 0x01, 0x01, 0x40, 0x00}),
         {"CompatibilityMode: OneOrMoreBasicServices", "Q931InfoElement"}},
        {"call deflection",
         Local(13),
         Tlv(0x30, Join({Tlv(0x30, Tlv(0x80, Text("55"))), {0x01, 0x01, 0x00}})),
         {"DeflectionAddress", "PartyNumber CHOICE", "-> UnknownPartyNumber: \"55\"",
          "PresentationAllowedDivertedToUser: FALSE"}},
        {"diverting leg 2",
         Local(15),
         Tlv(0x30, {0x02, 0x01, 0x01, 0x0A, 0x01, 0x02, 0xA1, 0x05, 0xA0, 0x03, 0x80, 0x01, '1'}),
         {"DiversionCounter: 1   (0x1)", "DiversionReason: Cfb", "DivertingNr", "PresentationAllowedNumber",
          "UnknownPartyNumber: \"1\""}},
        {"selective call forwarding",
         Global(2, 3, scf),
         Tlv(0x30, {0x05, 0x00, 0x0A, 0x01, 0x01}),
         {"ServedUserNr CHOICE", "-> AllNumbers", "SCFEveryList: EveryList"}},
        {"freephone", Global(1, 4, freephone), Tlv(0x30, {0x02, 0x01, 0x09}), {"FphReference: 9   (0x9)"}},
        {"charging request", Local(30), {0x0A, 0x01, 0x02}, {"ChargingCase: ChargingAtTheEndOfACall"}},
        {"identification of charge",
         Local(37),
         {0x02, 0x01, 0x05},
         {"ChargingAssociation CHOICE", "-> ChargeIdentifier: 5   (0x5)"}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        const auto lines = Trimmed(FacilityFrame(Invoke(9, tc.operation, tc.argument)));
        EXPECT_TRUE(HasRun(lines, tc.run)) << Joined(lines);
        EXPECT_FALSE(HasLine(lines, "Following component not defined in context:")) << Joined(lines);
        for (const std::string& l : lines)
            EXPECT_EQ(l.find("Komponente fehlt"), std::string::npos) << l;
    }
}

TEST(RoseComponents, ReturnErrorShowsTheErrorName) {
    // 0xA3 holds the invoke id 5 and then the error value 0x0C (12), which is named from the
    // errors and not from the operations. The parameter is left out, and that must not count as
    // missing.
    const auto local = Trimmed(FacilityFrame(Tlv(0xA3, {0x02, 0x01, 0x05, 0x02, 0x01, 0x0C})));
    EXPECT_TRUE(HasRun(local, {"-> ReturnErrorComp", "InvokeID: 5   (0x5)", "Error-value CHOICE",
                               "-> LocalValue: InvalidDivertedToNr"}))
        << Joined(local);
    EXPECT_FALSE(HasLine(local, "Komponente fehlt: Parameter"));

    const auto global = Trimmed(FacilityFrame(Tlv(0xA3, Join({{0x02, 0x01, 0x05}, Global(1, 21)}))));
    EXPECT_TRUE(HasLine(global, "-> GlobalValue: 0.4.0.359.1.21 - InvalidCCBSReference")) << Joined(global);

    // Error parameters are not known in detail: shown generically.
    const auto parameter =
        Trimmed(FacilityFrame(Tlv(0xA3, {0x02, 0x01, 0x05, 0x02, 0x01, 0x00, 0x02, 0x01, 0x07})));
    EXPECT_TRUE(
        HasRun(parameter, {"-> LocalValue: NotSubscribed",
                           "Following component not defined in context:", "Unknown Component: 7   (0x7)"}))
        << Joined(parameter);
}

TEST(RoseComponents, RejectsWithTheirProblems) {
    // The context tag tells the kind of problem, 0x80 general, 0x81 invoke, 0x82 return result and
    // 0x83 return error, and the value is a code within that kind. NULL (05 00) may stand in place
    // of the invoke id. Code 9 has no name among the return error problems and shows "coding
    // unknown".
    const struct {
        Bytes reject;
        const char* id;
        const char* problem;
    } cases[] = {
        {{0x02, 0x01, 0x05, 0x80, 0x01, 0x02},
         "InvokeID: 5   (0x5)",
         "-> GeneralProblem: BadlyStructuredComponent"},
        {{0x02, 0x01, 0x05, 0x81, 0x01, 0x01},
         "InvokeID: 5   (0x5)",
         "-> InvokeProblem: UnrecognizedOperation"},
        {{0x02, 0x01, 0x05, 0x82, 0x01, 0x00},
         "InvokeID: 5   (0x5)",
         "-> ReturnResultProblem: UnrecognizedInvocation"},
        {{0x05, 0x00, 0x83, 0x01, 0x04}, "No InvokeID", "-> ReturnErrorProblem: MistypedParameter"},
        {{0x05, 0x00, 0x83, 0x01, 0x09}, "No InvokeID", "-> ReturnErrorProblem: coding unknown"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.problem);
        const auto lines = Trimmed(FacilityFrame(Tlv(0xA4, tc.reject)));
        EXPECT_TRUE(HasRun(lines, {"-> RejectComp", tc.id, "Problem CHOICE", tc.problem})) << Joined(lines);
    }
}

TEST(RoseComponents, GlobalOperationValueNamesAndSelectsItsTypes) {
    // The bare integer 02 01 07 gives no hint of its meaning; the operation value 0.4.0.359.1.2
    // makes it the CallLinkageId.
    const auto request = Trimmed(FacilityFrame(Invoke(5, Global(1, 2), {0x02, 0x01, 0x07})));
    EXPECT_TRUE(HasRun(request, {"-> GlobalValue: 0.4.0.359.1.2 - CCBSRequest",
                                 "Argument ANY DEFINED BY Operation-value", "CallLinkageId: 7   (0x7)"}))
        << Joined(request);

    // The sub-identifiers with the octet columns.
    const auto octets = Trimmed(FacilityFrame(Invoke(5, Global(1, 2), {0x02, 0x01, 0x07})), kOctetsMask);
    // The first column is the octet's position in the frame, counted from 0: 8 octets up to the
    // message type, 3 of Facility header, 2 of invoke header, 3 of invoke id and 2 of object
    // identifier header put 04 at 18. That octet yields sub-identifiers 1 and 2, so the second has
    // no octet columns. Number 4 needs both 82 and 67, so its text waits for octet 21.
    for (const char* line :
         {"018 04 00000100      Subidentif. 1: 0   ccitt", "Subidentif. 2: 4   identified-organisation",
          "019 00 00000000      Subidentif. 3: 0   etsi", "020 82 10000010",
          "021 67 01100111      Subidentif. 4: 359", "023 02 00000010      Subidentif. 6: 2   CCBSRequest"})
        EXPECT_TRUE(HasLine(octets, line)) << line << "\n" << Joined(octets);

    // The result of the request, and of a CCBS status request (a BOOLEAN
    // without a name of its own).
    const Bytes result =
        Tlv(0xA2, Join({{0x02, 0x01, 0x05},
                        Tlv(0x30, Join({Global(1, 2), Tlv(0x30, {0x0A, 0x01, 0x01, 0x02, 0x01, 0x03})}))}));
    const auto answered = Trimmed(FacilityFrame(result));
    EXPECT_TRUE(HasRun(answered, {"Result ANY DEFINED BY Operation-value", "RecallMode: GlobalRecall",
                                  "CCBSReference: 3   (0x3)"}))
        << Joined(answered);
    const Bytes status =
        Tlv(0xA2, Join({{0x02, 0x01, 0x05}, Tlv(0x30, Join({Global(1, 8), {0x01, 0x01, 0x00}}))}));
    // The BOOLEAN 00 is FALSE and is shown as Busy, on the line of the result itself.
    EXPECT_TRUE(HasLine(Trimmed(FacilityFrame(status)), "Result ANY DEFINED BY Operation-value: Busy"));

    // Other standards of the tree: explicit call transfer (369), message
    // waiting (745).
    const auto ect = Trimmed(FacilityFrame(Invoke(6, Global(1, 6, {0x82, 0x71}), {0x02, 0x01, 0xFF})));
    // A single octet 0xFF is a negative integer in BER, so the value reads -1 while the bracket
    // shows the octet as it came.
    EXPECT_TRUE(HasRun(ect, {"-> GlobalValue: 0.4.0.369.1.6 - EctLoopTest",
                             "Argument ANY DEFINED BY Operation-value", "CallTransferIdentity: -1  (0xFF)"}))
        << Joined(ect);
    // The standard 85 69 in the operation value below is 5 * 128 + 105 = 745. Tags 0xA2 and 0xA5
    // wrap the number of messages and the message id; nothing is sent with the tags between them,
    // so the decoder has to place these members by tag.
    const Bytes mwi = Tlv(0x30, Join({Tlv(0x80, Text("77")),
                                      {0x0A, 0x01, 0x01},
                                      Tlv(0xA2, {0x02, 0x01, 0x03}),
                                      Tlv(0xA5, Tlv(0x30, {0x02, 0x01, 0x01, 0x0A, 0x01, 0x00}))}));
    const auto indicate = Trimmed(FacilityFrame(Invoke(6, Global(1, 1, {0x85, 0x69}), mwi)));
    EXPECT_TRUE(HasRun(indicate, {"NumberOfMessages", "Value: 3   (0x3)", "MessageId",
                                  "MessageRef: 1   (0x1)", "Status: AddedMessage"}))
        << Joined(indicate);
}

TEST(RoseComponents, OperationsWithoutAKnownArgument) {
    // `present` and `absent` are compared with whole trimmed lines, so "Begin3PTY" matches just
    // the line where the argument stands under the operation's name, not "-> LocalValue:
    // Begin3PTY". A missing argument is reported for operation 33 but not for 3 and 4.
    const struct {
        const char* name;
        Bytes invoke;
        const char* present;
        const char* absent;
    } cases[] = {
        // An operation value that names nothing: the argument is not
        // expected, a component that comes is not in context.
        {"unknown operation", Invoke(5, Local(99), {0x02, 0x01, 0x07}),
         "Following component not defined in context:", "Komponente fehlt: Argument"},
        // A known operation without a detailed argument: shown under its name.
        {"three-party begin with a component", Invoke(5, Local(4), Tlv(0x30, {0x02, 0x01, 0x07})),
         "Begin3PTY", "Following component not defined in context:"},
        {"three-party begin without argument", Invoke(5, Local(4)), "-> LocalValue: Begin3PTY",
         "Komponente fehlt: Argument"},
        {"MCID request", Invoke(5, Local(3)), "-> LocalValue: MCIDRequest", "Komponente fehlt: Argument"},
        // An operation whose argument is required.
        {"advice of charge without argument", Invoke(5, Local(33)), "Komponente fehlt: Argument",
         "Unknown Component"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        const auto lines = Trimmed(FacilityFrame(tc.invoke));
        EXPECT_TRUE(HasLine(lines, tc.present)) << Joined(lines);
        EXPECT_FALSE(HasLine(lines, tc.absent)) << Joined(lines);
    }
}

TEST(RoseComponents, InvokeIdRange) {
    // 00 9C 40 is 40000, above the signed 16-bit maximum of 32767; the leading zero keeps it from
    // reading as negative. The value is still shown, with the range remark behind it.
    const auto outside = Trimmed(FacilityFrame(Tlv(0xA1, {0x02, 0x03, 0x00, 0x9C, 0x40, 0x02, 0x01, 0x05})));
    // The literal is split after \xDF because the "e" that follows is a hex digit and would be
    // drawn into the escape.
    EXPECT_TRUE(HasLine(outside, "InvokeID: 40000 (0x9C40) (au\xDF"
                                 "erhalb des im Kontext festgelegten Wertebereiches)"))
        << Joined(outside);
    // 80 00 is -32768, the lowest signed 16-bit value. HasLine compares the whole line, so a range
    // remark behind it would fail the test.
    const auto negative = Trimmed(FacilityFrame(Tlv(0xA1, {0x02, 0x02, 0x80, 0x00, 0x02, 0x01, 0x05})));
    EXPECT_TRUE(HasLine(negative, "InvokeID: -32768 (0x8000)")) << Joined(negative);
}

TEST(RoseComponents, EmbeddedElementsAreDecodedAsAnElementList) {
    // CCBSErase with the called party number among its embedded elements.
    const Bytes embedded = {0x70, 0x04, 0x81, '1', '2', '3'};
    // Tag 0x40 holds plain message elements instead of BER components, here 70 04 81 31 32 33. The
    // erase reason 0A 01 02 comes after it, so a decoder that lost its position in the embedded
    // part would miss the reason.
    const Bytes argument = Tlv(0x30, Join({{0x0A, 0x01, 0x01, 0x02, 0x01, 0x03},
                                           Tlv(0x30, Tlv(0x80, Text("12"))),
                                           Tlv(0x40, embedded),
                                           {0x0A, 0x01, 0x02}}));
    const Output out = DecodeWith(FacilityFrame(Invoke(1, Global(1, 5), argument)), kValueMask);
    const auto lines = Trimmed(out);
    // ComponentLines ends at a separator that begins in the first column, so the dashed line of
    // the embedded part has to be indented; otherwise the lines from there on would be cut off.
    EXPECT_TRUE(HasRun(lines, {"Q931InfoElement", "Decoding content of Component Q931InfoElement:",
                               "-----------------------------------------------",
                               "IE       :       Called party number"}))
        << Joined(lines);
    // The component decoding and the outer element walk go on where they were.
    EXPECT_TRUE(HasLine(lines, "CCBSEraseReason: T-CCBS3-timeout")) << Joined(lines);
    EXPECT_TRUE(out.HasLine("  IE       :       Display")) << out.Text();
    // A second hit would mean that the outer walk decoded the embedded element again.
    EXPECT_EQ(out.Count("Called party number"), 1);
}

TEST(RoseComponents, ExtendedFacilityAndOtherDiscriminators) {
    const Bytes invoke = Invoke(1, Local(5));
    const auto extended = Trimmed(FacilityMessage(Join({FacilityIe(invoke, kRose, 0x0D), DisplayIe()})));
    EXPECT_TRUE(HasRun(extended, {"Components CHOICE", "-> InvokeComp", "InvokeID: 1   (0x1)"}))
        << Joined(extended);

    // Any other discriminator: flagged, and the components are unknown ones.
    const Output other = DecodeWith(FacilityFrame(invoke, kOther), kValueMask);
    EXPECT_TRUE(other.Contains("Service discriminator:       <- Wert nicht erlaubt!")) << other.Text();
    // The BER structure is still walked without any type: A1 becomes the unknown component without
    // a value, followed by the invoke id 1 and the operation value 5 as plain integers.
    EXPECT_EQ(Trimmed(other), (std::vector<std::string>{"Unknown Component", "Unknown Component: 1   (0x1)",
                                                        "Unknown Component: 5   (0x5)"}));
}

TEST(RoseComponents, TableRowAndFilterParsePastTheComponents) {
    const Record r = FacilityFrame(Invoke(1, Local(33), {0x05, 0x00}));
    const dectest::Row row = dectest::FillRow(r);
    const std::string elements = row.Text(dectest::kColElements);
    EXPECT_NE(elements.find("Facility"), std::string::npos) << elements;
    // Display comes after the Facility element, so finding its name shows that the walk went past
    // the components to the next element.
    EXPECT_NE(elements.find("Display"), std::string::npos) << elements;
}

TEST(RoseComponents, FullOutputBufferEndsTheDecoding) {
    const Bytes argument = Tlv(0x30, Join({Tlv(0xA1, RecordedCurrency("EUR", 0x96, 2)), {0x82, 0x01, 0x00}}));
    const Record r = FacilityFrame(Join({Invoke(1, Local(33), argument), Invoke(2, Local(33), argument)}));
    // This run must succeed because its size is the base for the two capacities below. The size
    // also has to be above 100, or the unsigned subtraction would wrap; two invokes make the
    // output long.
    const Output whole = DecodeWith(r, dectest::kAll());
    ASSERT_EQ(whole.result, DWORD(DECODE_OK));
    for (DWORD capacity : {whole.size / 2, whole.size - 100}) {
        dectest::DecodeOptions o;
        o.mask = dectest::kAll();
        o.capacity = capacity;
        const Output cut = dectest::Decode(r, o);
        // The lack of room must show in both the result and the overflow flag, while the size
        // handed back stays within the capacity given.
        EXPECT_EQ(cut.result, DWORD(DECODE_FULL)) << capacity;
        EXPECT_EQ(cut.overflow, 1u);
        EXPECT_LE(cut.size, capacity);
    }
}
