// Imported first by the page entry: takes the window's identity out of the
// address before the router reads the address.
import { bootInfo } from "./boot";

bootInfo();
